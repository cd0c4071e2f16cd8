#pragma once
// What the physics engine can make a solid convex shape of. Its polygons weld corners that lie
// close together and assert on what is left degenerate; colliders and the content that feeds
// them check here first, so that both refuse exactly the same outlines.
#include <optional>
#include <span>

#include "platform/core/math.h"

namespace platform {

// The smallest distance between two corners, and the smallest width across a shape, in world
// units at scale 1 (twice the engine's tolerance).
inline constexpr float kMinColliderFeature = 0.02f;

enum class ShapeFault { CornerCount, CornersTooClose, TooThin };

// Why `corners` (3 to 8, in either turning direction) cannot be a collider, or nothing. Convexity
// is the caller's to check; this only rules out what the engine would weld away or assert on.
// Colliders pass a hair less than the feature size, so that an outline that content checks
// passed exactly at the limit does not fall to float rounding on its way into a body.
[[nodiscard]] std::optional<ShapeFault> ConvexShapeFault(std::span<const Vec2> corners,
                                                         float minFeature = kMinColliderFeature);

}  // namespace platform
