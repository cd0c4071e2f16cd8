#pragma once
// A caller's ray batches in the order it casts them, with their answers, kept while the world is
// unchanged. A caller that asks the same questions again before anything moved (a frame without
// a physics step) gets the same answers back without casting.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/physics_world.h"

namespace platform {

class RaycastReplay {
public:
    // The caller starts its round of questions again (once a frame, say).
    void Rewind() { next_ = 0; }
    // PhysicsWorld::RaycastBatch, answered from the batch asked at this place in the last round
    // when it is the same batch (bit for bit) and the world has not changed since.
    std::size_t Cast(PhysicsWorld& physics, std::span<const PhysicsWorld::Ray> rays, std::uint32_t mask,
                     std::span<RaycastHit2D> hits, bool stopAtHit);
    // Cast, for batches that all lie inside the box from `lower` to `upper` (a column cast down
    // ray after ray, say): what they can meet is gathered once for all of them, when one is cast.
    std::size_t CastWithin(Vec2 lower, Vec2 upper, PhysicsWorld& physics, std::span<const PhysicsWorld::Ray> rays,
                           std::uint32_t mask, std::span<RaycastHit2D> hits, bool stopAtHit);
    // PhysicsWorld::RaycastBatch among what was gathered last (gathered afresh when the rays reach
    // past it or the world changed), for a batch that will not be asked again: it is not kept.
    std::size_t CastOnce(PhysicsWorld& physics, std::span<const PhysicsWorld::Ray> rays, std::uint32_t mask,
                         std::span<RaycastHit2D> hits, bool stopAtHit) {
        return physics.RaycastBatch(rays, mask, hits, stopAtHit, candidates_);
    }
    // Gathers what the box from `lower` to `upper` holds on `mask`'s layers, unless what was
    // gathered last already holds it and the world is unchanged since.
    void GatherWithin(PhysicsWorld& physics, Vec2 lower, Vec2 upper, std::uint32_t mask);
    // Whether, by what was gathered last, nothing on `mask`'s layers lies across the box from
    // `lower` to `upper`: a ray inside it is sure to hit nothing. False when the box reaches
    // outside what was gathered or the world changed since.
    [[nodiscard]] bool Clear(const PhysicsWorld& physics, Vec2 lower, Vec2 upper, std::uint32_t mask) const {
        if (candidates_.revision != physics.revision() || candidates_.mask != mask || !Holds(candidates_, lower, upper))
            return false;
        const float lx = lower.x * kPhysicsScale, ly = lower.y * kPhysicsScale;
        const float ux = upper.x * kPhysicsScale, uy = upper.y * kPhysicsScale;
        for (const auto& c : candidates_.found)
            if (!(c.lowerX > ux || c.lowerY > uy || lx > c.upperX || ly > c.upperY)) return false;
        return true;
    }
    // How far a ray from `origin` of `length` may end up from where it points by the rounding of
    // casting it, many times over (that rounding is a few parts in ten million): a box around the
    // ray's path widened by this holds the ray as cast.
    [[nodiscard]] static float Slack(Vec2 origin, float length) {
        return (std::abs(origin.x) + std::abs(origin.y) + length + 1) * 1e-5f;
    }

private:
    // Whether `c`'s box, in Box2D's units, holds the box from `lower` to `upper` in the world's.
    static bool Holds(const PhysicsWorld::RayCandidates& c, Vec2 lower, Vec2 upper) {
        return c.lowerX <= lower.x * kPhysicsScale && c.lowerY <= lower.y * kPhysicsScale &&
               c.upperX >= upper.x * kPhysicsScale && c.upperY >= upper.y * kPhysicsScale;
    }
    struct Batch {
        std::uint64_t revision = 0;
        std::uint32_t mask = 0;
        bool stopAtHit = false;
        std::size_t first = 0;
        std::vector<PhysicsWorld::Ray> rays;
        std::vector<RaycastHit2D> hits;
    };
    bool Replayed(PhysicsWorld& physics, std::span<const PhysicsWorld::Ray> rays, std::uint32_t mask,
                  std::span<RaycastHit2D> hits, bool stopAtHit, std::size_t& first);
    std::size_t Record(PhysicsWorld& physics, std::span<const PhysicsWorld::Ray> rays, std::uint32_t mask,
                       std::span<RaycastHit2D> hits, bool stopAtHit);

    std::vector<Batch> batches_;
    std::size_t next_ = 0;
    PhysicsWorld::RayCandidates candidates_;
};

}  // namespace platform
