#pragma once
// Keyframed tuning curves: Hermite segments between keys, clamped outside them.
#include <vector>

namespace platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    [[nodiscard]] float Evaluate(float t) const;
    [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace platform
