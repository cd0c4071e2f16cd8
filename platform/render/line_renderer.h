#pragma once
// A line drawn in world space through its points.
#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

// Two points or more, joined by a line of `width` world units.
class LineRenderer : public Component {
public:
    std::vector<Vec3> points{Vec3{}, Vec3{}};
    float width = 0.25f;
    Color color{};
    int sortingOrder = 0;
    void SetPosition(std::size_t index, Vec3 p) {
        if (index < points.size()) points[index] = p;
    }
};

}  // namespace platform
