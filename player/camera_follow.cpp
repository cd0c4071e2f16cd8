#include "player/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void CameraFollow::Start() { cam = gameObject().GetComponent<platform::Camera>(); }

// The lowest rooftop under the runner now or where its flight takes it in half a second: the
// rays look through the beams that carry anchors to the buildings' roofs below them.
bool CameraFollow::LandingBelow(platform::Vec2 runner, platform::Vec2 velocity, float& height) const {
    if (landingMask == 0) return false;
    constexpr int kLayersLookedThrough = 4;
    constexpr float kProbeLength = 200, kPastSlab = 1.5f;
    auto& physics = scene().physics();
    // Between physics steps nothing has moved: the same rays get the last frame's answers back.
    probes_.Rewind();
    bool found = false;
    // The rays go down two columns, each ray from below the last one's hit: what all of them can
    // meet is gathered once.
    const float now = runner.x + velocity.x * 0.0f, soon = runner.x + velocity.x * 0.5f;
    const platform::Vec2 bottom{std::min(now, soon), runner.y - kLayersLookedThrough * (kProbeLength + kPastSlab) - 1};
    const platform::Vec2 top{std::max(now, soon), runner.y};
    for (float ahead : {0.0f, 0.5f}) {
        platform::Vec2 from{runner.x + velocity.x * ahead, runner.y};
        for (int i = 0; i < kLayersLookedThrough; ++i) {
            // A batch of one answers as Raycast does, but tests only the fixtures on the mask's
            // layers along the ray, not every trigger and coin lying in the same column.
            const platform::PhysicsWorld::Ray down{from, {0, -1}, kProbeLength};
            platform::RaycastHit2D hit;
            probes_.CastWithin(bottom, top, physics, {&down, 1}, landingMask, {&hit, 1}, false);
            if (!hit || !hit.collider->gameObject().CompareTag("Floor")) break;
            height = found ? std::min(height, hit.point.y) : hit.point.y;
            found = true;
            from.y = hit.point.y - kPastSlab;  // past the beam or roof slab
        }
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
    transform().SetPosition({x, groundHeight, 0});
}

}  // namespace skyswing
