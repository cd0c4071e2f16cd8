#include "platform/core/tasks.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

// One long-lived worker thread fed by a queue: a request costs the caller a lock and a wake-up,
// not a thread start. Jobs run one after another in the order they came.
struct WorkerState {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> jobs;
    int pending = 0;  // queued or running
    std::thread thread;

    [[noreturn]] void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !jobs.empty(); });
            auto job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            try {
                job();
            } catch (const std::exception& e) {
                Log::Error(std::string("A worker task failed: ") + e.what());
            } catch (...) {
                Log::Error("A worker task failed with an unknown exception");
            }
            lock.lock();
            --pending;
            idle.notify_all();
        }
    }
};
// Never destroyed: a program that ends while a job still runs must not pull the queue and its
// lock from under that job. The game waits for its jobs before it quits; the thread itself ends
// with the process.
WorkerState& Workers() {
    static WorkerState& s = *new WorkerState;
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
        if (!w.thread.joinable()) w.thread = std::thread([&w] { w.Loop(); });  // throws if none can start
        w.jobs.push_back(std::move(job));
        ++w.pending;
    }
    w.wake.notify_one();
}

void Tasks::WaitIdle() {
    auto& w = Workers();
    std::unique_lock lock(w.mutex);
    w.idle.wait(lock, [&] { return w.pending == 0; });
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
