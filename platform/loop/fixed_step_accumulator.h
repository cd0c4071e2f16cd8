#pragma once
// The frame-timing arithmetic of a fixed-step loop, fed with frame times and no clock:
// how many physics steps a frame runs and how far between two steps it is drawn.

namespace platform {

class FixedStepAccumulator {
public:
    FixedStepAccumulator(float step, int maxStepsPerFrame) : step_(step), maxSteps_(maxStepsPerFrame) {}

    // Adds a frame's scaled time and returns the physics steps now due. More than the cap are
    // dropped, so one long frame (a breakpoint, a stall) cannot start a spiral of catch-up.
    int Advance(double scaledFrameTime);
    // How far the frame lies between the last step and the next, in [0, 1).
    [[nodiscard]] float Alpha() const { return static_cast<float>(accumulated_ / step_); }
    [[nodiscard]] float step() const { return step_; }
    void SetStep(float step) { step_ = step; }
    void Reset() { accumulated_ = 0; }

private:
    float step_;
    int maxSteps_;
    double accumulated_ = 0;
};

}  // namespace platform
