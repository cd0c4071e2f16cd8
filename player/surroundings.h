#pragma once
// What lies around the runner, gathered once a frame by whoever looks around it (the camera),
// over a box that also holds what the runner's next physics step will ask about: the step picks
// its candidates out of it while the world is unchanged, instead of asking the broad phase again.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace skyswing {

struct Surroundings {
    platform::PhysicsWorld::RayCandidates candidates;
    platform::Vec2 lower{}, upper{};  // the box gathered over, in world units

    // Whether the gathering still answers for the box from `lower` to `upper`: it holds the box,
    // on the same layers, and the world has not changed since (call after settling pending
    // colliders, as a gathering would).
    [[nodiscard]] bool Holds(platform::Vec2 boxLower, platform::Vec2 boxUpper, std::uint32_t mask,
                             std::uint64_t revision) const;
    // The candidates whose boxes overlap the box, in the order they were gathered: what gathering
    // over that box alone gives.
    void PickOut(platform::Vec2 boxLower, platform::Vec2 boxUpper, platform::PhysicsWorld::RayCandidates& into) const;
};

}  // namespace skyswing
