/*
 * Each frame at normal speed adds the curve's value at a running clock to the object's height,
 * folding that clock into the key span with a wrap count kept between frames.
 */
#include "world/bobbing_height.h"

#include <cmath>

#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace skyswing {

float WrapForward(float x, float span, float& wraps) {
    if (!(x >= 0)) return std::fmod(x, span);
    float r = std::fma(-wraps, span, x);
    // With span 2 and wraps 1, x = 5 gives r = 3, so wraps becomes floor(2.5) = 2 and r = 1.
    if (!(r >= 0 && r < span)) {
        wraps = std::floor(x / span);
        r = std::fma(-wraps, span, x);
    }
    // The quotient above may be a whole span out where x / span rounds.
    while (r >= span) {
        wraps += 1;
        r = std::fma(-wraps, span, x);
    }
    while (r < 0) {
        wraps -= 1;
        r = std::fma(-wraps, span, x);
    }
    return r;
}

float BobbingHeight::EvaluateRepeating(float t) {
    const auto& keys = myCurve.keys();
    if (keys.size() < 2) return myCurve.Evaluate(t);
    const float start = keys.front().time, span = keys.back().time - start;
    if (span <= 0) return myCurve.Evaluate(t);
    float local = WrapForward(t - start, span, wraps_);
    // Before the first key the remainder is negative: keys from 1 to 3 and t = 0.5 give -0.5, then
    // 1.5, read at 2.5.
    if (local < 0) local += span;
    return myCurve.Evaluate(start + local);
}

void BobbingHeight::Start() { rand = curveTime = static_cast<float>(scene().cosmeticRandom().Range(0, 5)); }

void BobbingHeight::Update() {
    if (onlyShows && !time().framesDrawn) return platform::Component::Update();  // leaves the walk for good
    curveTime += time().deltaTime;
    // Checked after the clock advances, so slowed time still moves the curve on.
    if (time().timeScale != 1) return;
    const platform::Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y + EvaluateRepeating(curveTime), p.z});
}

}  // namespace skyswing
