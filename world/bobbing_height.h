#pragma once
// Moves a decoration up and down: every frame at normal speed it adds its curve's value at the
// curve time to its height, so the curve is a per-frame displacement (one that averages to
// zero over its cycle keeps the object in place on average). The curve repeats over its keys'
// span. Objects start at different points of the curve.
#include "platform/anim/curve.h"
#include "platform/scene/component.h"

namespace skyswing {

class BobbingHeight : public platform::Component {
public:
    platform::Curve myCurve;
    float rand = 0;       // the random start time
    float curveTime = 0;  // seconds
    // Set on a decoration that nothing else reads: it rests in a session whose frames are never drawn.
    bool onlyShows = false;

    void Start() override;
    // Paused or slowed, the object stands still; its curve time follows the scaled time.
    void Update() override;

private:
    [[nodiscard]] float EvaluateRepeating(float t);

    float wraps_ = 0;  // whole spans of the curve in the curve time, kept from frame to frame
};

// std::fmod(x, span) for span > 0, the same to the bit, cheaply for an x that grows by less than
// a span between calls: `wraps` carries the whole spans from the last call. (x - n * span is
// exact wherever it is the remainder, so one rounding of it, an fma, gives the remainder itself.)
[[nodiscard]] float WrapForward(float x, float span, float& wraps);

}  // namespace skyswing
