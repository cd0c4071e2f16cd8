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

    void Start() override;
    // Paused or slowed, the object stands still; its curve time follows the scaled time.
    void Update() override;
};

}  // namespace skyswing
