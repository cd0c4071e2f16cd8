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

namespace {

// Room around a ray for the rounding of its ends as Box2D casts it: far more than the few float
// steps they can move, at any distance from the world's origin.
float RoundingSlack(Vec2 at, float length) {
    return 0.01f + 1e-5f * (std::abs(at.x) + std::abs(at.y) + std::abs(length));
}

}  // namespace

void Player::MeasureNearBoxes(Vec2 pos, float slack) {
    constexpr float toWorld = 1 / platform::kPhysicsScale;
    nearBoxes_.clear();
    nearBoxes_.reserve(sweepCandidates_.found.capacity());  // one box a candidate, with the same room
    for (const auto& c : sweepCandidates_.found) {
        const float lowX = c.lowerX * toWorld - slack, highX = c.upperX * toWorld + slack;
        const float lowY = c.lowerY * toWorld - slack, highY = c.upperY * toWorld + slack;
        nearBoxes_.push_back({{(lowX + highX) / 2 - pos.x, (lowY + highY) / 2 - pos.y}, {(highX - lowX) / 2, (highY - lowY) / 2}});
    }
}

bool Player::SweepRayMayMeet(std::size_t i) const {
    // The ray misses a box its own box stays clear of, or whose corners all lie on one side of its
    // line. What rounds to no number counts as a meeting.
    const Vec2 reach = sweepUp_[i].direction * ropeRange;
    const Vec2 mid = reach * 0.5f, halfReach{std::abs(mid.x), std::abs(mid.y)};
    for (const NearBox& b : nearBoxes_) {
        if (std::abs(b.centre.x - mid.x) > b.half.x + halfReach.x || std::abs(b.centre.y - mid.y) > b.half.y + halfReach.y)
            continue;
        const float across = std::abs(b.centre.y * reach.x - b.centre.x * reach.y);
        if (!(across > std::abs(reach.y) * b.half.x + std::abs(reach.x) * b.half.y)) return true;
    }
    return false;
}

bool Player::PrepareSweep() {
    if (minShootAngle >= maxShootAngle) return false;
    if (sweepFrom_ != maxShootAngle || sweepTo_ != minShootAngle) {
        sweepFrom_ = maxShootAngle;
        sweepTo_ = minShootAngle;
        sweepRays_.clear();
        sweepLow_ = sweepHigh_ = {};
        for (int a = maxShootAngle; a > minShootAngle; --a) {
            const float rad = static_cast<float>(a) * platform::kDegToRad;
            const Vec2 d{std::cos(rad), std::sin(rad)};
            sweepRays_.push_back({{}, d, 0});
            sweepLow_ = {std::min(sweepLow_.x, d.x), std::min(sweepLow_.y, d.y)};
            sweepHigh_ = {std::max(sweepHigh_.x, d.x), std::max(sweepHigh_.y, d.y)};
        }
        sweepUp_.assign(sweepRays_.rbegin(), sweepRays_.rend());
        sweepHits_.resize(sweepRays_.size());
        sweepUpHits_.resize(sweepRays_.size());
    }
    return !sweepRays_.empty();
}

void Player::SweepBox(Vec2 pos, Vec2& lower, Vec2& upper) const {
    const float slack = RoundingSlack(pos, ropeRange);
    lower = pos + sweepLow_ * ropeRange - Vec2{slack, slack};
    upper = pos + sweepHigh_ * ropeRange + Vec2{slack, slack};
}

void Player::FeetBox(Vec2 pos, Vec2& lower, Vec2& upper) const {
    const float slack = RoundingSlack(pos, kFeetReach);
    lower = {pos.x - slack, pos.y - kFeetReach - slack};
    upper = {pos.x + slack, pos.y + slack};
}

void Player::NextStepReach(Vec2 pos, Vec2& lower, Vec2& upper) {
    FeetBox(pos, lower, upper);
    if (!PrepareSweep()) return;
    Vec2 sweepLower, sweepUpper;
    SweepBox(pos, sweepLower, sweepUpper);
    lower = {std::min(lower.x, sweepLower.x), std::min(lower.y, sweepLower.y)};
    upper = {std::max(upper.x, sweepUpper.x), std::max(upper.y, sweepUpper.y)};
}

void Player::CandidatesWithin(Vec2 lower, Vec2 upper, platform::PhysicsWorld::RayCandidates& into) {
    auto& physics = scene().physics();
    // Gathering would settle colliders waiting to join the world first, a change of its own.
    physics.ResolvePending();
    if (surroundings_.Holds(lower, upper, mask, physics.revision())) surroundings_.PickOut(lower, upper, into);
    else physics.GatherRayCandidates(lower, upper, mask, into);
}

void Player::SearchForTarget() {
    if (!PrepareSweep()) return;
    const Vec2 pos = Position();
    // All the sweep can meet lies in the box of its fan, gathered first: rays that surely pass by
    // everything gathered miss without being cast (all of them when nothing is there).
    auto& physics = scene().physics();
    const float slack = RoundingSlack(pos, ropeRange);
    Vec2 lower, upper;
    SweepBox(pos, lower, upper);
    CandidatesWithin(lower, upper, sweepCandidates_);
    const std::size_t n = sweepUp_.size();
    const std::span<platform::RaycastHit2D> upHits(sweepUpHits_);
    const auto aim = [&](std::span<platform::PhysicsWorld::Ray> rays) {
        for (auto& r : rays) {
            r.origin = pos;
            r.length = ropeRange;
        }
        return rays;
    };
    // The lowest angle that hits, the most forward, wins the anchor: cast from the lowest up, up
    // to the first that hits, one ray a batch (a ray's answer does not depend on the others cast
    // with it, and a batch works out every ray it is given before it casts the first).
    MeasureNearBoxes(pos, slack);
    std::size_t anchor = nearBoxes_.empty() ? n : 0;
    std::fill_n(upHits.begin(), anchor, platform::RaycastHit2D{});
    for (; anchor < n; ++anchor) {
        if (!SweepRayMayMeet(anchor)) {
            upHits[anchor] = {};
            continue;
        }
        const auto ray = aim(std::span(sweepUp_).subspan(anchor, 1));
        physics.RaycastBatch(ray, mask, upHits.subspan(anchor, 1), true, sweepCandidates_);
        if (!IsZero(upHits[anchor].point)) break;  // a hit at (0, 0) reads as no anchor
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
    // Otherwise every target on the way counts, as the higher rays find them: those not cast
    // again, then the lowest ones of the first cast, from the highest down.
    const std::size_t cast = std::min(anchor + 1, n);
    const auto higher = aim(std::span(sweepRays_).first(n - cast));
    const auto higherHits = std::span(sweepHits_).first(n - cast);
    physics.RaycastBatch(higher, mask, higherHits, false, sweepCandidates_);
    bool shownLast = false, hiddenAfter = false;
    Vec2 shownAt{};
    // A ray that met nothing leaves the target where it was: after the first of a run of them, the
    // others change nothing.
    bool afterMiss = false;
    const auto follow = [&](const platform::RaycastHit2D& h) {
        const bool miss = IsZero(h.point);
        if (miss && afterMiss) return;
        afterMiss = miss;
        if (!miss) target = h.point;
        if (target.x > pos.x && forceRender) {
            shownLast = true;
            shownAt = target;
            hiddenAfter = false;
        }
        if (target.x <= pos.x) hiddenAfter = true;
    };
    for (const auto& h : higherHits) follow(h);
    for (std::size_t k = cast; k-- > 0;) follow(upHits[k]);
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
