#pragma once
// Keyframed tuning curves: Hermite segments between keys, clamped outside them.
#include <vector>

#include "platform/scene/recycled_memory.h"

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
    [[nodiscard]] const recycled::Vector<Keyframe>& keys() const { return keys_; }

private:
    // Sorted by time; in recycled memory, as each copy of a template takes the curve as its own.
    recycled::Vector<Keyframe> keys_;
};

}  // namespace platform
