// The worker thread and the hand-back to the main thread: jobs run one after another in the order
// they came, whether queued from outside or by a running job; a failing job stops nothing; what
// a job posts back runs at the next drain, in order, and a drain inside a drain is harmless.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/tasks.h"

namespace {

using platform::MainThreadQueue;
using platform::Tasks;

TEST(Tasks, WorkerJobsRunInOrderAndAFailureStopsNone) {
    platform::LogCapture log;
    std::mutex mutex;
    std::vector<int> ran;
    const auto record = [&](int n) {
        std::lock_guard lock(mutex);
        ran.push_back(n);
    };
    for (int round = 0; round < 3; ++round) {  // the queue's buffers are reused between rounds
        ran.clear();
        {
            std::lock_guard hold(mutex);  // the first job waits until all four are queued
            Tasks::RunOnWorker([&] {
                record(1);
                Tasks::RunOnWorker([&] { record(4); });  // after everything already queued
            });
            Tasks::RunOnWorker([] { throw std::runtime_error("disk on fire"); });
            Tasks::RunOnWorker([&] { record(2); });
            Tasks::RunOnWorker([&] { record(3); });
        }
        Tasks::WaitIdle();
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    }
    EXPECT_EQ(log.Count("A worker task failed: disk on fire"), 3);
}

TEST(Tasks, StoppingFinishesEveryJobAndALaterJobStillRuns) {
    std::atomic<int> ran = 0;
    for (int i = 0; i < 3; ++i) Tasks::RunOnWorker([&] { ++ran; });
    Tasks::Stop();
    EXPECT_EQ(ran, 3);
    Tasks::Stop();  // nothing running: returns at once
    Tasks::RunOnWorker([&] {
        ++ran;
        Tasks::RunOnWorker([&] { ++ran; });  // queued by a job: stopping waits for it too
    });
    Tasks::Stop();
    Tasks::WaitIdle();
    EXPECT_EQ(ran, 5);
}

TEST(Tasks, PostedWorkRunsAtTheNextDrainInOrder) {
    std::vector<int> ran;
    for (int round = 0; round < 2; ++round) {
        ran.clear();
        Tasks::RunOnWorker([&] {
            for (int n = 1; n <= 3; ++n) MainThreadQueue::Post([&ran, n] { ran.push_back(n); });
        });
        Tasks::WaitIdle();
        EXPECT_TRUE(ran.empty()) << "nothing runs before the drain";
        MainThreadQueue::Post([&] {
            MainThreadQueue::Post([&] { ran.push_back(5); });
            MainThreadQueue::Drain();  // runs only what was posted since
        });
        MainThreadQueue::Post([&] { ran.push_back(4); });
        MainThreadQueue::Drain();
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 5, 4}));
        MainThreadQueue::Drain();
        EXPECT_EQ(ran.size(), 5u) << "each item runs once";
    }
}

}  // namespace
