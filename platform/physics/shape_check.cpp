#include "platform/physics/shape_check.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace platform {

static_assert(kMinColliderFeature == 2 * b2_linearSlop / kPhysicsScale, "kMinColliderFeature follows Box2D's slop");

std::optional<ShapeFault> ConvexShapeFault(std::span<const Vec2> corners, float minFeature) {
    const std::size_t n = corners.size();
    if (n < 3 || n > static_cast<std::size_t>(b2_maxPolygonVertices)) return ShapeFault::CornerCount;
    // In double, so that the verdict does not hang on float rounding near the limits.
    const auto x = [&](std::size_t i) { return static_cast<double>(corners[i].x); };
    const auto y = [&](std::size_t i) { return static_cast<double>(corners[i].y); };
    const double min = minFeature;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (std::hypot(x(i) - x(j), y(i) - y(j)) < min) return ShapeFault::CornersTooClose;
    // The width across the shape seen from each edge: the farthest corner from its line.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        const double ex = x(k) - x(i), ey = y(k) - y(i);
        const double length = std::hypot(ex, ey);
        double width = 0;
        for (std::size_t j = 0; j < n; ++j) width = std::max(width, std::abs(ex * (y(j) - y(i)) - ey * (x(j) - x(i))) / length);
        if (width < min) return ShapeFault::TooThin;
    }
    return std::nullopt;
}

}  // namespace platform
