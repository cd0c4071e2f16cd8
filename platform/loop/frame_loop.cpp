#include "platform/loop/frame_loop.h"

#include <algorithm>

#include "platform/core/tasks.h"
#include "platform/scene/scene.h"

namespace platform {

FrameLoop::FrameLoop(Scene& scene, int maxStepsPerFrame)
    : scene_(scene), accumulator_(scene.time().fixedDeltaTime, maxStepsPerFrame) {}

int FrameLoop::RunFrame(double realFrameTime) {
    Time& t = scene_.time();
    if (!scene_.loaded()) scene_.Load();
    realFrameTime = std::max(0.0, realFrameTime);
    MainThreadQueue::Drain();

    // Clocks are read once, here, so every component in this frame sees the same moment.
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realFrameTime);
    t.realDeltaTime = realFrameTime;
    t.realtimeSinceStartup += realFrameTime;
    const double scaled = realFrameTime * std::max(0.0f, t.timeScale);
    t.deltaTime = static_cast<float>(scaled);

    accumulator_.SetStep(t.fixedDeltaTime);
    const int steps = accumulator_.Advance(scaled);
    scene_.RunStarts();
    t.inFixedStep = true;
    for (int i = 0; i < steps; ++i) {
        fixedTime_ += t.fixedDeltaTime;
        t.time = fixedTime_;
        scene_.RunFixedStep();
    }
    t.inFixedStep = false;
    physicsSteps_ += steps;

    frameTime_ += scaled;
    // Game time in a frame never runs behind the physics steps already taken.
    frameTime_ = std::max(frameTime_, fixedTime_);
    t.time = frameTime_;

    scene_.RunUpdate();
    scene_.RunRoutines();
    scene_.RunLateUpdate();
    if (render_) render_(accumulator_.Alpha());
    scene_.EndFrame();
    return steps;
}

}  // namespace platform
