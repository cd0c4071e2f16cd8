// The real game, headless: how many times faster than real time the autoplayed game runs, what
// one physics step of the game world costs against a raw Box2D step plus the rope's 45-ray
// sweep of the same world, and how many heap allocations a physics step and a frame make in
// steady play. Each reports its goal beside it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scene/game_scene.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts every heap allocation of the benchmark program. GCC takes the replacement's free of
// its own malloc for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

// The game as the executable builds it, with the autoplayer at the controls.
struct AutoplayedGame {
    std::filesystem::path folder;
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::FrameLoop> loop;

    explicit AutoplayedGame(std::uint64_t seed)
        : folder(std::filesystem::temp_directory_path() / ("skyswing-game-bench-" + std::to_string(seed))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::DataFolder::SetOverride(folder.string());
        platform::Log::SetQuiet(true);
        scene = std::make_unique<platform::Scene>(seed);
        if (!skyswing::BuildGameScene(*scene, {})) std::abort();
        if (auto* runner = scene->Find("Player")) skyswing::DressRunner(*scene, *runner);
        scene->CreateObject("Session").AddComponent<skyswing::Autoplayer>();
        loop = std::make_unique<platform::FrameLoop>(*scene);
    }
    ~AutoplayedGame() {
        scene->Quit();
        loop.reset();
        scene.reset();
        platform::Tasks::WaitIdle();  // the save worker may still be writing into the folder
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Seconds(double s) { platform::HeadlessDriver(*loop).RunFor(s); }
};

void BM_HeadlessAutoplay600s(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) {
        AutoplayedGame game(static_cast<std::uint64_t>(state.range(0)));
        const auto start = Clock::now();
        game.Seconds(600);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        ratio = game.scene->time().time / wall;
    }
    state.counters["x_real_time"] = ratio;
    state.SetLabel("goal >= 2000x real time");
}
BENCHMARK(BM_HeadlessAutoplay600s)->ArgName("seed")->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The sweep as the runner casts it: one ray a degree over its aiming range.
void Sweep(platform::Scene& scene, platform::Vec2 origin) {
    for (int a = 90; a > 45; --a) {
        const float rad = static_cast<float>(a) * platform::kDegToRad;
        benchmark::DoNotOptimize(scene.physics().Raycast(origin, {std::cos(rad), std::sin(rad)}, 20));
    }
}

// Both on the same world as the autoplayer plays it: between timed steps the game runs a frame.
void BM_GameStepAgainstRawStepAndSweep(benchmark::State& state) {
    AutoplayedGame game(3);
    game.Seconds(20);
    platform::Scene& scene = *game.scene;
    platform::GameObject* runner = scene.Find("Player");
    const float dt = scene.time().fixedDeltaTime;
    double gameTime = 0, rawTime = 0;
    for (auto _ : state) {
        game.loop->RunFrame(1.0 / 60.0);
        const auto t0 = Clock::now();
        scene.RunFixedStep();
        const auto t1 = Clock::now();
        scene.physics().Step(dt);
        scene.physics().DispatchContacts();
        if (runner) Sweep(scene, runner->transform().position().XY());
        const auto t2 = Clock::now();
        gameTime += std::chrono::duration<double>(t1 - t0).count();
        rawTime += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_step_us"] = gameTime / n * 1e6;
    state.counters["raw_and_sweep_us"] = rawTime / n * 1e6;
    state.counters["ratio"] = rawTime > 0 ? gameTime / rawTime : 0;
    state.SetLabel("goal: ratio <= 1.3");
}
BENCHMARK(BM_GameStepAgainstRawStepAndSweep)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_AllocationsInSteadyPlay(benchmark::State& state) {
    AutoplayedGame game(5);
    game.Seconds(30);
    long frames = 0, steps = 0, counted = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        const long stepsBefore = game.loop->physicsSteps();
        game.loop->RunFrame(1.0 / 60.0);
        counted += allocations.load() - before;
        steps += game.loop->physicsSteps() - stepsBefore;
        ++frames;
    }
    // Physics steps on their own, as the frame loop runs them.
    long stepAllocations = 0;
    constexpr int kSteps = 500;
    for (int i = 0; i < kSteps; ++i) {
        const long before = allocations.load();
        game.scene->RunFixedStep();
        stepAllocations += allocations.load() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(frames);
    state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(frames);
    state.counters["allocs_per_step"] = static_cast<double>(stepAllocations) / kSteps;
    state.SetLabel("goal: 0 per step and per frame");
}
BENCHMARK(BM_AllocationsInSteadyPlay)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
