#include "platform/loop/fixed_step_accumulator.h"

namespace platform {

int FixedStepAccumulator::Advance(double scaledFrameTime) {
    if (scaledFrameTime > 0) accumulated_ += scaledFrameTime;
    int steps = 0;
    // A tiny tolerance keeps 1/60 s frames on a 1/50 s step from drifting by rounding.
    constexpr double kEpsilon = 1e-9;
    while (accumulated_ + kEpsilon >= step_ && steps < maxSteps_) {
        accumulated_ -= step_;
        ++steps;
    }
    if (steps == maxSteps_ && accumulated_ >= step_) accumulated_ = 0;
    if (accumulated_ < 0) accumulated_ = 0;
    return steps;
}

}  // namespace platform
