#include "platform/core/tasks.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct WorkerState {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};
WorkerState& Workers() {
    static WorkerState s;
    return s;
}

struct PostedState {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};
PostedState& Posted() {
    static PostedState s;
    return s;
}

}  // namespace

void Tasks::RunOnWorker(std::function<void()> job) {
    auto& w = Workers();
    {
        std::lock_guard lock(w.mutex);
        ++w.running;
    }
    // Save writes are rare and short; a detached thread per job keeps this simple and never
    // makes a job wait behind another.
    const auto finished = [] {
        auto& ws = Workers();
        std::lock_guard lock(ws.mutex);
        --ws.running;
        ws.idle.notify_all();
    };
    try {
        std::thread([job = std::move(job), finished] {
            job();
            finished();
        }).detach();
    } catch (...) {
        finished();  // no thread: the job never runs, and WaitIdle must not wait for it
        throw;
    }
}

void Tasks::WaitIdle() {
    auto& w = Workers();
    std::unique_lock lock(w.mutex);
    w.idle.wait(lock, [&] { return w.running == 0; });
}

void MainThreadQueue::Post(std::function<void()> fn) {
    auto& p = Posted();
    std::lock_guard lock(p.mutex);
    p.items.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> items;
    {
        auto& p = Posted();
        std::lock_guard lock(p.mutex);
        items.swap(p.items);
    }
    for (auto& fn : items) fn();
}

}  // namespace platform
