#include "player/camera_follow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void CameraFollow::Start() { cam = gameObject().GetComponent<platform::Camera>(); }

namespace {

bool SameBits(platform::Vec2 a, platform::Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsRooftop(const platform::Collider2D* met) {
    static const std::string kFloor = "Floor";
    return met && met->gameObject().CompareTag(kFloor);
}

}  // namespace

// Between physics steps nothing has moved: the same runner in the same world meets what it met in
// the last frame, though whether each hit counts as a rooftop is asked again.
bool CameraFollow::LandingBelow(platform::Vec2 runner, platform::Vec2 velocity, float& height) const {
    if (landingMask == 0) return false;
    auto& physics = scene().physics();
    // Casting would settle colliders waiting to join the world first, a change of its own.
    physics.ResolvePending();
    LandingProbes& last = lastProbes_;
    const auto sameAnswers = [&] {
        for (const ProbeHit& h : last.hits)
            if (IsRooftop(h.collider) != h.rooftop) return false;
        return true;
    };
    if (last.revision == physics.revision() && last.mask == landingMask && SameBits(last.runner, runner) &&
        SameBits(last.velocity, velocity) && sameAnswers()) {
        if (last.found) height = last.height;
        return last.found;
    }
    last.revision = physics.revision();
    last.mask = landingMask;
    last.runner = runner;
    last.velocity = velocity;
    last.found = CastLandingProbes(runner, velocity, last.height);
    if (last.found) height = last.height;
    return last.found;
}

// The lowest rooftop under the runner now or where its flight takes it in half a second: the
// rays look through the beams that carry anchors to the buildings' roofs below them.
bool CameraFollow::CastLandingProbes(platform::Vec2 runner, platform::Vec2 velocity, float& height) const {
    constexpr int kLayersLookedThrough = 4;
    constexpr float kProbeLength = 200, kPastSlab = 1.5f;
    auto& physics = scene().physics();
    // The rays go down two columns, each ray from below the last one's hit: what all of them can
    // meet is gathered once, and the two columns' rays at each depth are cast together.
    const float now = runner.x + velocity.x * 0.0f, soon = runner.x + velocity.x * 0.5f;
    const platform::Vec2 bottom{std::min(now, soon), runner.y - kLayersLookedThrough * (kProbeLength + kPastSlab) - 1};
    const platform::Vec2 top{std::max(now, soon), runner.y};
    // The same gathering holds what the runner's next step asks about, looking from where it is.
    platform::Vec2 lower = bottom, upper = top;
    platform::PhysicsWorld::RayCandidates* gathered = &landingCandidates_;
    if (Player* r = runnerPlayer_.Of(*player); r && r->mask == landingMask) {
        platform::Vec2 reachLower, reachUpper;
        r->NextStepReach(runner, reachLower, reachUpper);
        lower = {std::min(lower.x, reachLower.x), std::min(lower.y, reachLower.y)};
        upper = {std::max(upper.x, reachUpper.x), std::max(upper.y, reachUpper.y)};
        r->surroundings().lower = lower;
        r->surroundings().upper = upper;
        gathered = &r->surroundings().candidates;
    }
    physics.GatherRayCandidates(lower, upper, landingMask, *gathered);
    constexpr int kColumns = 2;
    platform::Vec2 from[kColumns] = {{now, runner.y}, {soon, runner.y}};
    ProbeHit met[kColumns][kLayersLookedThrough];
    int depth[kColumns] = {0, 0};
    bool open[kColumns] = {true, true};
    for (int i = 0; i < kLayersLookedThrough; ++i) {
        platform::PhysicsWorld::Ray rays[kColumns];
        platform::RaycastHit2D hits[kColumns];
        int column[kColumns], count = 0;
        for (int c = 0; c < kColumns; ++c)
            if (open[c]) {
                column[count] = c;
                rays[count++] = {from[c], {0, -1}, kProbeLength};
            }
        if (count == 0) break;
        // A batch answers each ray as Raycast does, but tests only the fixtures on the mask's
        // layers along it, not every trigger and coin lying in the same column.
        physics.RaycastBatch({rays, static_cast<std::size_t>(count)}, landingMask,
                             {hits, static_cast<std::size_t>(count)}, false, *gathered);
        for (int k = 0; k < count; ++k) {
            const int c = column[k];
            open[c] = IsRooftop(hits[k].collider);
            met[c][depth[c]++] = {hits[k].collider, open[c], hits[k].point.y};
            from[c].y = hits[k].point.y - kPastSlab;  // past the beam or roof slab
        }
    }
    // Column by column, as the runner's column is looked down first.
    lastProbes_.hits.clear();
    bool found = false;
    for (int c = 0; c < kColumns; ++c)
        for (int i = 0; i < depth[c]; ++i) {
            const ProbeHit& hit = met[c][i];
            lastProbes_.hits.push_back(hit);
            if (!hit.rooftop) break;
            height = found ? std::min(height, hit.y) : hit.y;
            found = true;
        }
    return found;
}

void CameraFollow::Update() {
    if (!player) return;
    FOV = cam ? cam->fieldOfView : 0;
    const platform::Vec3 p = player->transform().position();
    yPos = p.y + offset.y;
    if (yPos < ylimit) yPos = ylimit;
    platform::Vec2 at{p.x + offset.x + FOV * multiplier, yPos};

    if (cam && keepFramed) {
        const platform::CameraProjection view({at.x, at.y, offset.z}, FOV, cam->screenSize.x, cam->screenSize.y,
                                              cam->minAspect);
        const platform::WorldRect r = view.VisibleRect(0);
        const auto* body = player->GetComponent<platform::Rigidbody2D>();
        const platform::Vec2 velocity = body ? body->velocity() : platform::Vec2{};
        float below = 0;
        if (LandingBelow(p.XY(), velocity, below)) {
            if (!haveLanding_) landingHeight_ = below;
            const float t = std::clamp(landingFollowRate * static_cast<float>(time().deltaTime), 0.0f, 1.0f);
            landingHeight_ += (below - landingHeight_) * t;
            haveLanding_ = true;
        } else if (!haveLanding_) {
            landingHeight_ = p.y;
        }
        at = FrameView(at, p.XY(), landingHeight_, {(r.maxX - r.minX) / 2, (r.maxY - r.minY) / 2},
                       framing);
        yPos = at.y;
    }
    transform().SetPosition({at.x, at.y, offset.z});
}

void MovingGround::Start() { player = scene().FindWithTag("Player"); }

void MovingGround::Update() {
    if (!player) return;
    const float x = player->transform().position().x;
    if (std::abs(x - transform().position().x) <= 150 && transform().position().y == groundHeight) return;
    transform().SetPosition({patternStep > 0 ? std::round(x / patternStep) * patternStep : x, groundHeight, 0});
}

}  // namespace skyswing
