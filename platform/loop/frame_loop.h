#pragma once
// One frame of the engine: physics steps due, then the frame phases, in the documented order.
// The headless and real-time drivers both feed it.
#include <functional>

#include "platform/loop/fixed_step_accumulator.h"

namespace platform {

class Scene;

class FrameLoop {
public:
    explicit FrameLoop(Scene& scene, int maxStepsPerFrame = 8);

    // Runs one frame that took `realFrameTime` seconds. Returns the physics steps it ran.
    int RunFrame(double realFrameTime);
    // Called between LateUpdate and the end-of-frame removal, with the interpolation fraction.
    void SetRenderHook(std::function<void(float alpha)> hook) { render_ = std::move(hook); }

    [[nodiscard]] long physicsSteps() const { return physicsSteps_; }
    [[nodiscard]] Scene& scene() const { return scene_; }
    [[nodiscard]] const FixedStepAccumulator& accumulator() const { return accumulator_; }

private:
    Scene& scene_;
    FixedStepAccumulator accumulator_;
    std::function<void(float)> render_;
    double fixedTime_ = 0;
    double frameTime_ = 0;
    long physicsSteps_ = 0;
};

}  // namespace platform
