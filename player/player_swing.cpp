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
    if (sweepFrom_ != maxShootAngle || sweepTo_ != minShootAngle) {
        sweepFrom_ = maxShootAngle;
        sweepTo_ = minShootAngle;
        sweepRays_.clear();
        for (int a = maxShootAngle; a > minShootAngle; --a) {
            const float rad = static_cast<float>(a) * platform::kDegToRad;
            sweepRays_.push_back({{}, {std::cos(rad), std::sin(rad)}, 0});
        }
        sweepHits_.resize(sweepRays_.size());
    }
    for (auto& r : sweepRays_) {
        r.origin = pos;
        r.length = ropeRange;
    }
    // Every angle is cast, from the highest down: the lowest one that hits, the most forward,
    // wins the anchor.
    scene().physics().RaycastBatch(sweepRays_, mask, sweepHits_, false, sweepScratch_);
    if (sweepRays_.empty()) return;
    // The reticle follows the target as it moves from ray to ray; only where it ends up shows, so
    // it is told once: shown at the last target ahead, then hidden if a later one was not ahead.
    Rope* reticle = rope.Get();
    bool shownLast = false, hiddenAfter = false;
    Vec2 shownAt{};
    for (const auto& h : sweepHits_) {
        if (!IsZero(h.point)) target = h.point;
        if (target.x > pos.x && forceRender && reticle) {
            shownLast = true;
            shownAt = target;
            hiddenAfter = false;
        }
        if (target.x <= pos.x && reticle) hiddenAfter = true;
    }
    ray = {pos, sweepRays_.back().direction};
    hit = sweepHits_.back();
    if (shownLast) {
        reticle->RenderReticle();
        reticle->MoveReticle(shownAt);
    }
    if (hiddenAfter) reticle->StopRenderingReticle();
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
