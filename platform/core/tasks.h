#pragma once
// Worker tasks and the hand-back to the main thread.
// Work runs on a worker thread; completions that must touch game state are posted back
// and run by the frame loop at the start of a later frame (MainThreadQueue::Drain).
#include <functional>

namespace platform {

class Tasks {
public:
    // Runs `job` on the worker thread, after the jobs queued before it. Never blocks the caller
    // for longer than a lock; throws std::system_error when the worker thread cannot be started.
    // Jobs still queued when the program ends are dropped: call Stop first, as quitting does.
    static void RunOnWorker(std::function<void()> job);
    // Blocks until every worker job started so far has finished. For tests and quitting only.
    static void WaitIdle();
    // Waits as WaitIdle does, then ends the worker thread and joins it; quitting calls it. A job
    // asked for later starts the thread again.
    static void Stop();
};

class MainThreadQueue {
public:
    // Safe from any thread.
    static void Post(std::function<void()> fn);
    // Runs everything posted so far; called by the frame loop on the main thread.
    static void Drain();
};

}  // namespace platform
