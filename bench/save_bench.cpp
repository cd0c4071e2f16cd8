// What a save request costs the main thread: counted while a write is in flight (the common case
// in a burst), and starting a write (the worker's start is the main thread's part). The log's
// sink is silenced, as the terminal hides info lines by default.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "save/simple_save.h"

namespace {

struct QuietStore {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "skyswing-save-bench";
    QuietStore() {
        std::filesystem::create_directories(folder);
        platform::DataFolder::SetOverride(folder.string());
        platform::Log::SetSink([](const platform::LogLine&) {});
        save::SimpleSave::ResetForTests();
        save::SimpleSave::Init("00000000", std::string(save::SimpleSave::DEFAULT_ENCRYPT_KEY));
        save::SimpleSave::Save("HighScore", "1520");
    }
    ~QuietStore() {
        save::SimpleSave::SetWorkerStarterForTests({});
        save::SimpleSave::ResetForTests();
        platform::Log::SetSink(nullptr);
        platform::DataFolder::SetOverride("");
        std::filesystem::remove_all(folder);
    }
};

void BM_SaveRequestCountedDuringAWrite(benchmark::State& state) {
    QuietStore store;
    std::vector<std::function<void()>> held;  // the write in flight, never run
    save::SimpleSave::SetWorkerStarterForTests([&held](std::function<void()> job) { held.push_back(std::move(job)); });
    (void)save::SimpleSave::SaveFile("");
    for (auto _ : state) benchmark::DoNotOptimize(save::SimpleSave::SaveFile(""));
}
BENCHMARK(BM_SaveRequestCountedDuringAWrite)->Iterations(100000);  // each keeps its handle's promise

// Timed by hand around the request alone: pausing and resuming the benchmark's own timers costs a
// few microseconds, more than the request. The CPU column also counts the wait for each write.
void BM_SaveRequestStartingAWrite(benchmark::State& state) {
    QuietStore store;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(save::SimpleSave::SaveFile(""));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        platform::Tasks::WaitIdle();
        platform::MainThreadQueue::Drain();
    }
}
BENCHMARK(BM_SaveRequestStartingAWrite)->Iterations(200)->UseManualTime();

}  // namespace
