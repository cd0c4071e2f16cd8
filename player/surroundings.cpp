#include "player/surroundings.h"

namespace skyswing {

bool Surroundings::Holds(platform::Vec2 boxLower, platform::Vec2 boxUpper, std::uint32_t mask,
                         std::uint64_t revision) const {
    return candidates.revision == revision && candidates.mask == mask && lower.x <= boxLower.x &&
           lower.y <= boxLower.y && upper.x >= boxUpper.x && upper.y >= boxUpper.y;
}

void Surroundings::PickOut(platform::Vec2 boxLower, platform::Vec2 boxUpper,
                           platform::PhysicsWorld::RayCandidates& into) const {
    // In Box2D's units, as a gathering scales its box; a leaf the smaller box reaches is reached
    // by the larger one too, at the same place in the tree's walk.
    constexpr float s = platform::kPhysicsScale;
    into.lowerX = boxLower.x * s;
    into.lowerY = boxLower.y * s;
    into.upperX = boxUpper.x * s;
    into.upperY = boxUpper.y * s;
    into.mask = candidates.mask;
    into.revision = candidates.revision;
    into.found.clear();
    for (const auto& c : candidates.found)
        if (!(c.lowerX > into.upperX || c.lowerY > into.upperY || into.lowerX > c.upperX || into.lowerY > c.upperY))
            into.Keep(c);
}

}  // namespace skyswing
