/*
 * Drives the runner one physics step at a time. Once the game has started and while the runner
 * lives, FixedUpdate refreshes speed and ground contact, seeks a target if no rope is active,
 * swings while the button is held, then runs the floor, swing or fall step. Those steps are chosen
 * by onFloor and ropeActive, so contact must be settled first.
 */
#include "player/player.h"

#include <algorithm>
#include <cmath>

#include "flow/game_manager.h"
#include "platform/physics/distance_joint2d.h"
#include "platform/scene/scene.h"
#include "player/rope.h"
#include "stats/analytics_script.h"

namespace skyswing {

using platform::Vec2;
using platform::Vec3;

Player* Player::Instance = nullptr;

Vec2 Player::Position() const { return transform().position().XY(); }
float Player::Speed() const { return rB ? rB->velocity().Length() : 0.0f; }
void Player::AddForce(Vec2 f) {
    if (rB) rB->AddForce(f);
}

// Resets come after the set, so a name passed in both would end up reset.
void Player::Triggers(std::initializer_list<const char*> reset, const char* set) {
    if (!anim) return;
    if (set) anim->SetTrigger(set);
    for (const char* t : reset) anim->ResetTrigger(t);
}

void Player::SetSwingLabels(bool enabled) {
    for (auto* label : {swingScoreText_Purple.Get(), swingScoreText_Green.Get(), swingScoreText_Pink.Get(),
                        swingScoreText_White.Get()}) {
        if (!label) continue;
        label->SetEnabled(enabled);
        if (enabled) label->text = std::to_string(swingScore);
    }
}

void Player::Start() {
    droneInstances = scene().Find("DroneInstances");
    coinInstances = scene().Find("CoinInstances");
    cam = scene().Find("Main Camera");
    if (auto* tracker = scene().Find("GameOverTracker")) analytics = tracker->GetComponent<AnalyticsScript>();
    playerAlive = true;
    Instance = this;
    rB = gameObject().GetComponent<platform::Rigidbody2D>();
    canJump = true;
    onFloor = true;
    floorOnce = false;
    AddForce({walkforce, 0});
    SetSwingLabels(false);
    Rotate(0);
    StopSwinging();
}

void Player::OnDestroy() {
    // A newer player may already have taken Instance in its Start; only the current holder clears
    // it.
    if (Instance == this) Instance = nullptr;
}

// Each call covers the fraction lerpSpeed of the way, blending plain numbers rather than the
// shorter way round: at 0.1, 350 heading for 10 becomes 316.
void Player::Rotate(float dir) {
    const Vec3 e = transform().eulerAngles();
    const float t = platform::Clamp01(lerpSpeed);
    auto blend = [t](float a, float b) { return a + (b - a) * t; };
    transform().SetEulerAngles({blend(e.x, 0), blend(e.y, 0), blend(e.z, dir)});
}

void Player::Jump(float force) {
    AddForce({0, force});
    transform().SetLocalEulerAngles({0, 0, 0});
    canJump = false;
}

void Player::FixedUpdate() {
    if (!manager || !manager->gameStarted || !playerAlive) return;
    if (!runBegun_) {
        runBegun_ = true;
        runStartedAt_ = time().time;
    }
    _velocity = Speed();
    fastestSinceStuckCheck_ = std::max(fastestSinceStuckCheck_, _velocity);
    // A collider removed from the scene no longer holds the character up.
    std::erase_if(_touchingColliders, [](auto& h) { return !h; });
    onFloor = !_touchingColliders.empty();

    if (!ropeActive) SearchForTarget();
    if (buttonHeld) Swing();

    if (onFloor) FloorStep(_velocity);
    else floorOnce = false;

    if (ropeActive && !onFloor) SwingStep();
    // ropeActive is read again here, so if SwingStep leaves the rope inactive, the fall step runs
    // in the same physics step.
    if (!ropeActive && !onFloor) FallStep();
    if (_velocity > 1) manager->playerDistanceScore += 1;
}

void Player::FloorStep(float speedAtStart) {
    transform().SetRight({1, 0, 0});
    const Vec2 pos = Position();
    feetRay = {pos, {0, -1}};
    // A batch of one answers as Raycast does, but tests only the fixtures on the mask's layers.
    const platform::PhysicsWorld::Ray feet{feetRay.origin, feetRay.direction, kFeetReach};
    Vec2 lower, upper;
    FeetBox(pos, lower, upper);
    CandidatesWithin(lower, upper, feetCandidates_);
    scene().physics().RaycastBatch({&feet, 1}, mask, {&feetHit, 1}, false, feetCandidates_);
    // Touching one collider with nothing under the feet: ease towards 2 ahead and 3 above its
    // centre. At a blend of 0.1, a runner at (10, 4) beside a centre at height 6 moves to (10.2,
    // 4.5).
    if (!feetHit && _touchingColliders.size() == 1) {
        const float y0 = _touchingColliders.front()->transform().position().y;
        const float t = platform::Clamp01(lerpSpeed);
        auto blend = [t](float a, float b) { return a + (b - a) * t; };
        transform().SetPosition({blend(pos.x, pos.x + 2), blend(pos.y, y0 + 3), 0});
        Rotate(0);
    }
    if (speedAtStart < maxWalkVelocity) AddForce({walkforce, 0});
    canJump = true;
    landedThisRun_ = true;
    Triggers({"Swing", "Fall", "Idle", "RunandSwing"}, "Run");

    if (rope && rope->joint2D) {
        const Vec3 ropePos = rope->transform().position();
        // Up to the rope's x the joint only caps the distance, so the runner can come closer.
        // Beyond it, every floor step takes the current distance as the length before the cap-only
        // mode is switched off, so the joint does not pull the runner to an old length.
        if (transform().position().x <= ropePos.x) {
            rope->joint2D->SetMaxDistanceOnly(true);
        } else {
            rope->joint2D->SetDistance(platform::Distance(ropePos, transform().position()));
            rope->joint2D->SetMaxDistanceOnly(false);
        }
    }
    StartStuckCheckIfSlow();
    if (ropeActive) Triggers({"Run", "Swing", "Fall", "Idle"}, "RunandSwing");
    SetSwingLabels(false);
    // Charges a landing once per touchdown; FixedUpdate clears floorOnce on a step off the floor.
    if (!floorOnce) {
        manager->ReduceMultiplier();
        ++counters_.landings;
        floorOnce = true;
    }
}

void Player::SwingStep() {
    const Vec3 right = transform().right();
    AddForce({right.x * swingforce, right.y * swingforce});

    const Vec2 toAnchor = target - Position();
    Vec3 local{toAnchor.x, toAnchor.y, 0};
    if (hook) local = hook->transform().InverseTransformDirection(local);
    const float angle = std::atan2(local.y, local.x) * 57.29578f;
    // With an unrotated hook, an anchor straight overhead gives 90 + 270 = 360, upright; one 45
    // degrees up ahead gives 315, leaning forward.
    Rotate(angle + 270);

    if (angle > maxSwingAngle || Speed() == 0) {
        StopSwinging();
        // Otherwise the next FixedUpdate would call Swing again.
        buttonHeld = false;
        canJump = true;
    }
    if (ropeActive && rope && rope->joint2D) {
        const float d = rope->joint2D->distance();
        // Longer ropes shorten faster: with realInSpeed 1, a length of 35 loses 0.2 in a step. At
        // 20 or less the length is left alone.
        if (d > 20) rope->joint2D->SetDistance(d + rope->realInSpeed * (d / -175));
    }
    swingScore += static_cast<int>(manager->multiplier);
    SetSwingLabels(true);
}

void Player::FallStep() {
    Triggers({"Run", "Swing", "RunandSwing"}, "Fall");
    const Vec2 v = rB ? rB->velocity() : Vec2{};
    // A restart drops the runner onto the roof: it comes down on its feet, not lying along its fall.
    if (landedThisRun_ && v.SqrLength() >= 1e-10f) transform().SetRight({v.x, v.y, 0});
    SetSwingLabels(false);
    // Resting on something that is not a floor (the top of an awning) would otherwise hold the
    // runner there for ever, with no walking force and no way on.
    StartStuckCheckIfSlow();
}

void Player::StartStuckCheckIfSlow() {
    if (Speed() < 3 && !checkingStuck) {
        // One check runs at a time, and its peak speed starts from the present speed, so earlier
        // fast running does not count.
        checkingStuck = true;
        fastestSinceStuckCheck_ = Speed();
        stuckCheck_ = StartRoutine(CheckIfStuck());
    }
}

}  // namespace skyswing
