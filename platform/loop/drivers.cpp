#include "platform/loop/drivers.h"

#include <chrono>
#include <thread>

#include "platform/scene/scene.h"

namespace platform {

long HeadlessDriver::RunFrames(long frames, const std::function<void()>& beforeFrame) {
    long n = 0;
    for (; n < frames; ++n) {
        if (beforeFrame) beforeFrame();
        loop_.RunFrame(frameTime_);
        if (loop_.scene().time().quitRequested) break;
    }
    return n;
}

long HeadlessDriver::RunFor(double seconds, const std::function<void()>& beforeFrame) {
    const Time& t = loop_.scene().time();
    const double endGame = t.time + seconds;
    // A paused game's clock stands still; real time ends such a run after four times as long.
    const double endReal = t.realtimeSinceStartup + seconds * 4;
    long n = 0;
    while (t.time + 1e-9 < endGame && t.realtimeSinceStartup + 1e-9 < endReal && !t.quitRequested) {
        if (beforeFrame) beforeFrame();
        loop_.RunFrame(frameTime_);
        ++n;
    }
    return n;
}

void RealtimeDriver::Run(const std::function<bool()>& beforeFrame, const std::function<double(double)>& frameTime) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto frameEnd = last - std::chrono::hours(1);
    const Time& t = loop_.scene().time();
    while (!t.quitRequested) {
        if (!beforeFrame()) break;
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A frame after a long stall (window dragged, debugger) counts as a short one.
        if (dt > 0.25) dt = 0.25;
        loop_.RunFrame(frameTime ? frameTime(dt) : dt);
        if (t.targetFrameRate > 0) {
            // Due one period after the last frame was due, so polling input before the frame does
            // not slow the rate; after a late frame the count starts again instead of rushing.
            const auto period =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / t.targetFrameRate));
            frameEnd = now - frameEnd < period ? frameEnd + period : now + period;
            // Sleep most of the wait, then yield for the last stretch: accurate pacing without
            // spinning a core.
            const auto sleepUntil = frameEnd - std::chrono::milliseconds(2);
            if (Clock::now() < sleepUntil) std::this_thread::sleep_until(sleepUntil);
            while (Clock::now() < frameEnd) std::this_thread::yield();
        }
    }
}

}  // namespace platform
