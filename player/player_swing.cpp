// The anchor search by a sweep of rays, attaching, cutting and the flip.
#include <algorithm>
#include <cmath>
#include <span>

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
        sweepUp_.assign(sweepRays_.rbegin(), sweepRays_.rend());
        sweepHits_.resize(sweepRays_.size());
        sweepUpHits_.resize(sweepRays_.size());
    }
    if (sweepRays_.empty()) return;
    for (auto* rays : {&sweepRays_, &sweepUp_})
        for (auto& r : *rays) {
            r.origin = pos;
            r.length = ropeRange;
        }
    // The lowest angle that hits, the most forward, wins the anchor: cast from the lowest up, up
    // to the first that hits (a ray's answer does not depend on the others cast with it).
    auto& physics = scene().physics();
    const std::size_t n = sweepUp_.size();
    const std::span<const platform::PhysicsWorld::Ray> up(sweepUp_);
    const std::span<platform::RaycastHit2D> upHits(sweepUpHits_);
    std::size_t anchor = 0;
    for (;;) {
        anchor += physics.RaycastBatch(up.subspan(anchor), mask, upHits.subspan(anchor), true, sweepCandidates_);
        if (anchor == n || !IsZero(upHits[anchor].point)) break;
        ++anchor;  // a hit at (0, 0) reads as no anchor
    }
    const Vec2 found = anchor < n ? upHits[anchor].point : target;
    ray = {pos, sweepRays_.back().direction};
    hit = upHits[0];

    // The reticle follows the target from ray to ray, from the highest down; only where it ends
    // up shows, so it is told once. Where the lowest rays decide that, the higher ones are not
    // cast: shown (with its button held) at a target ahead, or nothing said to a reticle that is
    // hidden and can only be hidden again.
    Rope* reticle = rope.Get();
    const bool shownAtFound = reticle && forceRender && found.x > pos.x;
    const bool hiddenStays = !forceRender && (!reticle || !reticle->sprite || !reticle->sprite->enabled());
    if (shownAtFound || hiddenStays || !reticle) {
        target = found;
        if (shownAtFound) {
            reticle->RenderReticle();
            reticle->MoveReticle(found);
        }
        return;
    }
    // Otherwise every target on the way counts, as the higher rays find them.
    for (std::size_t k = 0; k < n; ++k) sweepHits_[n - 1 - k] = upHits[k];
    const std::size_t cast = std::min(anchor + 1, n);
    physics.RaycastBatch(std::span(sweepRays_).first(n - cast), mask, std::span(sweepHits_).first(n - cast), false,
                         sweepCandidates_);
    bool shownLast = false, hiddenAfter = false;
    Vec2 shownAt{};
    for (const auto& h : sweepHits_) {
        if (!IsZero(h.point)) target = h.point;
        if (target.x > pos.x && forceRender) {
            shownLast = true;
            shownAt = target;
            hiddenAfter = false;
        }
        if (target.x <= pos.x) hiddenAfter = true;
    }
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
