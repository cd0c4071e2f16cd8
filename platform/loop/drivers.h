#pragma once
// The two drivers of the frame loop.
#include <functional>

#include "platform/loop/frame_loop.h"

namespace platform {

// Advances a fixed frame time per frame as fast as it can: deterministic for a seed and input.
class HeadlessDriver {
public:
    HeadlessDriver(FrameLoop& loop, double frameTime = 1.0 / 60.0) : loop_(loop), frameTime_(frameTime) {}
    // Runs frames until `seconds` of game time have passed (or four times as many real seconds,
    // so a paused game still ends), calling `beforeFrame` ahead of each (input goes there).
    // Stops early when the scene asks to quit. Returns the frames run.
    long RunFor(double seconds, const std::function<void()>& beforeFrame = {});
    long RunFrames(long frames, const std::function<void()>& beforeFrame = {});

private:
    FrameLoop& loop_;
    double frameTime_;
};

// Paces frames by the real clock at the scene's target frame rate, sleeping between frames.
class RealtimeDriver {
public:
    explicit RealtimeDriver(FrameLoop& loop) : loop_(loop) {}
    // `beforeFrame` polls input and returns false to stop. `frameTime`, when given, turns the
    // measured frame time into the one the frame runs with (a recording's, played back).
    void Run(const std::function<bool()>& beforeFrame, const std::function<double(double)>& frameTime = {});

private:
    FrameLoop& loop_;
};

}  // namespace platform
