// The anchor search by a sweep of rays, attaching, cutting and the flip.
#include <cmath>

#include "flow/game_manager.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "player/player.h"
#include "player/rope.h"

namespace skyswing {

using platform::Vec2;

void Player::SearchForTarget() {
    if (minShootAngle >= maxShootAngle) return;
    const Vec2 pos = Position();
    // Every angle is cast: the lowest one that hits, the most forward, wins the anchor.
    for (int a = maxShootAngle; a > minShootAngle; --a) {
        const float rad = static_cast<float>(a) * platform::kDegToRad;
        ray = {pos, {std::cos(rad), std::sin(rad)}};
        hit = scene().physics().Raycast(pos, ray.direction, ropeRange, mask);
        if (!IsZero(hit.point)) target = hit.point;
        if (target.x > pos.x && forceRender && rope) {
            rope->RenderReticle();
            rope->MoveReticle(target);
        }
        if (target.x <= pos.x && rope) rope->StopRenderingReticle();
    }
}

void Player::Swing() {
    if (IsZero(target)) return;
    Triggers({"Run", "Fall"}, "Swing");
    if (ropeActive) return;
    if (target.x > Position().x) {
        if (rope) rope->NewRope(target);
        canJump = true;
        ropeActive = true;
        ++counters_.swings;
    }
}

void Player::StopSwinging() {
    if (rope) rope->CutRope();
    ropeActive = false;
    if (swingScore >= 1) {
        if (manager) manager->AddDefinitivePoints(swingScore);
        swingScore = 0;
    }
}

void Player::Tap() {
    if (!canJump || onFloor) return;
    platform::Log::Debug("Jump");
    Rotate(0);
    AddForce({20, 0});
    Jump(jumpForce);
    if (anim) anim->SetTrigger("Flip");
    canJump = false;
    ++counters_.flips;
    if (manager) {
        manager->AddBonusPoints(10);
        manager->timer += 2;
    }
}

}  // namespace skyswing
