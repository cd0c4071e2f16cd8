#include "platform/physics/raycast_replay.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Bit for bit, so that -0 and 0 count as different rays, as they may give different answers.
bool SameRays(std::span<const PhysicsWorld::Ray> a, const std::vector<PhysicsWorld::Ray>& b) {
    // Padding bytes would take part in memcmp and could make equal rays differ; two Vec2 and a
    // length fill exactly 5 floats.
    static_assert(sizeof(PhysicsWorld::Ray) == 5 * sizeof(float), "rays compare as plain floats");
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(PhysicsWorld::Ray)) == 0;
}

}  // namespace

bool RaycastReplay::Replayed(PhysicsWorld& physics, std::span<const PhysicsWorld::Ray> rays, std::uint32_t mask,
                             std::span<RaycastHit2D> hits, bool stopAtHit, std::size_t& first) {
    // A new slot has revision 0 while the world's count starts at 1, so it fails the comparison
    // below and is cast.
    if (next_ == batches_.size()) batches_.emplace_back();
    const Batch& batch = batches_[next_];
    // Casting settles colliders waiting to join the world first, which is a change of its own.
    physics.ResolvePending();
    if (batch.revision != physics.revision() || batch.mask != mask || batch.stopAtHit != stopAtHit ||
        !SameRays(rays, batch.rays))
        return false;
    std::copy(batch.hits.begin(), batch.hits.end(), hits.begin());
    first = batch.first;
    ++next_;
    return true;
}

std::size_t RaycastReplay::Record(PhysicsWorld& physics, std::span<const PhysicsWorld::Ray> rays, std::uint32_t mask,
                                  std::span<RaycastHit2D> hits, bool stopAtHit) {
    Batch& batch = batches_[next_++];
    batch.first = physics.RaycastBatch(rays, mask, hits, stopAtHit, candidates_);
    // Read after the cast, so that any steps the count takes during it do not void the answer just
    // stored.
    batch.revision = physics.revision();
    batch.mask = mask;
    batch.stopAtHit = stopAtHit;
    batch.rays.assign(rays.begin(), rays.end());
    // Only the hits the cast wrote: a stopped batch leaves the caller's later ones alone.
    const std::size_t written = stopAtHit && batch.first < rays.size() ? batch.first + 1 : rays.size();
    // A stop at ray 2 of 5 keeps 3 hits; if nothing was hit, first is 5 and all 5 are kept.
    batch.hits.assign(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(written));
    return batch.first;
}

std::size_t RaycastReplay::Cast(PhysicsWorld& physics, std::span<const PhysicsWorld::Ray> rays, std::uint32_t mask,
                                std::span<RaycastHit2D> hits, bool stopAtHit) {
    // Rays without room in `hits` are dropped: 5 rays with room for 3 return 3 when none hits.
    rays = rays.first(std::min(rays.size(), hits.size()));
    std::size_t first = 0;
    if (Replayed(physics, rays, mask, hits, stopAtHit, first)) return first;
    return Record(physics, rays, mask, hits, stopAtHit);
}

std::size_t RaycastReplay::CastWithin(Vec2 lower, Vec2 upper, PhysicsWorld& physics,
                                      std::span<const PhysicsWorld::Ray> rays, std::uint32_t mask,
                                      std::span<RaycastHit2D> hits, bool stopAtHit) {
    rays = rays.first(std::min(rays.size(), hits.size()));
    std::size_t first = 0;
    if (Replayed(physics, rays, mask, hits, stopAtHit, first)) return first;
    GatherWithin(physics, lower, upper, mask);
    return Record(physics, rays, mask, hits, stopAtHit);
}

void RaycastReplay::GatherWithin(PhysicsWorld& physics, Vec2 lower, Vec2 upper, std::uint32_t mask) {
    physics.ResolvePending();
    // Candidates always hold everything across their box, so a larger box answers as well.
    if (candidates_.revision == physics.revision() && candidates_.mask == mask && Holds(candidates_, lower, upper))
        return;
    physics.GatherRayCandidates(lower, upper, mask, candidates_);
}

}  // namespace platform
