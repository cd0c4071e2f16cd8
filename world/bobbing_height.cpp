#include "world/bobbing_height.h"

#include <cmath>

#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace skyswing {
namespace {

float EvaluateRepeating(const platform::Curve& curve, float t) {
    const auto& keys = curve.keys();
    if (keys.size() < 2) return curve.Evaluate(t);
    const float start = keys.front().time, span = keys.back().time - start;
    if (span <= 0) return curve.Evaluate(t);
    float local = std::fmod(t - start, span);
    if (local < 0) local += span;
    return curve.Evaluate(start + local);
}

}  // namespace

void BobbingHeight::Start() { rand = curveTime = static_cast<float>(scene().cosmeticRandom().Range(0, 5)); }

void BobbingHeight::Update() {
    curveTime += time().deltaTime;
    if (time().timeScale != 1) return;
    const platform::Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y + EvaluateRepeating(myCurve, curveTime), p.z});
}

}  // namespace skyswing
