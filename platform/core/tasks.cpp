#include "platform/core/tasks.h"

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

// Background work must not take the CPU from the thread that woke it: under the default policy a
// worker woken by a save request preempts the main thread in the middle of its frame. Batch
// scheduling keeps the worker's share of the CPU but drops that wake-up preemption.
void YieldToWakers() {
    sched_param param{};
    param.sched_priority = 0;
    if (const int error = pthread_setschedparam(pthread_self(), SCHED_BATCH, &param); error != 0)
        Log::Debug("The worker thread keeps the default scheduling (error " + std::to_string(error) + ").");
}

// One long-lived worker thread fed by a queue: a request costs the caller a lock and a wake-up,
// not a thread start. Jobs run one after another in the order they came. The queue and the
// worker's batch swap places, so both keep their buffers and a request allocates nothing.
struct WorkerState {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::vector<std::function<void()>> jobs;
    int pending = 0;  // queued or running
    std::thread thread;
    std::uint64_t started = 0;  // threads started so far
    std::uint64_t ending = 0;   // the threads started up to this one end once the queue is empty
    bool stopping = false;      // one is ending: jobs wait for it, or for the one after

    // The caller holds the lock. Throws std::system_error when no thread can start.
    void Start() {
        thread = std::thread([this, number = started + 1] { Loop(number); });
        ++started;
    }

    void Loop(std::uint64_t number) {
        YieldToWakers();
        std::vector<std::function<void()>> batch;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !jobs.empty() || number <= ending; });
            if (jobs.empty()) return;
            batch.swap(jobs);
            lock.unlock();
            for (auto& job : batch) Run(job);
            const auto done = static_cast<int>(batch.size());
            batch.clear();
            lock.lock();
            pending -= done;
            idle.notify_all();
        }
    }

    static void Run(const std::function<void()>& job) {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("A worker task failed: ") + e.what());
        } catch (...) {
            Log::Error("A worker task failed with an unknown exception");
        }
    }
};
// Never destroyed: a program that ends while a job still runs must not pull the queue and its
// lock from under that job. The game stops the thread when it quits (Tasks::Stop).
WorkerState& Workers() {
    static WorkerState& s = *new WorkerState;
    return s;
}

// Like the worker's queue, the posted list and the one being run swap buffers.
struct PostedState {
    std::mutex mutex;
    std::vector<std::function<void()>> items, spare;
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
        if (!w.thread.joinable() && !w.stopping) w.Start();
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

void Tasks::Stop() {
    auto& w = Workers();
    std::thread ending;
    {
        std::unique_lock lock(w.mutex);
        w.idle.wait(lock, [&] { return w.pending == 0; });
        if (!w.thread.joinable()) return;
        w.ending = w.started;
        w.stopping = true;
        ending = std::move(w.thread);
    }
    w.wake.notify_all();
    ending.join();
    std::lock_guard lock(w.mutex);
    w.stopping = false;
    if (w.jobs.empty()) return;
    try {
        w.Start();  // for jobs asked for after the old thread had gone
    } catch (const std::system_error& e) {
        Log::Error(std::string("The worker thread could not start again: ") + e.what());
    }
}

void MainThreadQueue::Post(std::function<void()> fn) {
    auto& p = Posted();
    std::lock_guard lock(p.mutex);
    p.items.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    auto& p = Posted();
    std::vector<std::function<void()>> items;
    {
        std::lock_guard lock(p.mutex);
        if (p.items.empty()) return;
        items.swap(p.spare);
        items.swap(p.items);
    }
    for (auto& fn : items) fn();
    items.clear();
    std::lock_guard lock(p.mutex);
    if (p.spare.capacity() < items.capacity()) p.spare.swap(items);
}

}  // namespace platform
