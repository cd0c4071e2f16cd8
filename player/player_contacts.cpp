// What the character's contacts do, how a run ends and how everything is put back.
#include <algorithm>

#include "enemies/destrucible_sprite.h"
#include "flow/death_feedback.h"
#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "player/button.h"
#include "player/player.h"
#include "player/rope.h"
#include "shop/coin.h"
#include "stats/analytics_script.h"
#include "world/background_selector.h"
#include "world/delete_children.h"
#include "world/environment_spawning.h"
#include "world/section_identifier.h"

namespace skyswing {

using platform::Log;

namespace {
bool IsDeadly(const platform::GameObject& o) { return o.CompareTag("Wall") || o.CompareTag("Ground"); }
// Meaningful only after IsDeadly, since whatever is not tagged Wall is reported as ground.
std::string CauseOf(const platform::GameObject& o) { return o.CompareTag("Wall") ? "wall" : "ground"; }
}  // namespace

// The flag holds until ResetPlayer clears it, so a restart or quit that follows a death does not
// settle the same run again.
void Player::SettleRun() {
    if (runSettled_) return;
    runSettled_ = true;
    ++runsSettled_;
    StopSwinging();  // the pending swing points belong to this run, before its best-score check
    if (manager) manager->ResetMultiplier();
}

void Player::EndRun(const std::string& cause) {
    if (runEnded_) return;
    runEnded_ = true;
    // Settling comes before the manager's last-run figures are read below, so that the pending
    // swing points are banked by then.
    SettleRun();
    if (rope) rope->StopRenderingReticle();  // a dead runner aims at nothing
    Death death{cause, transform().position().x, currentSection};
    if (manager) {
        death.score = manager->lastRunScore;
        death.newBest = manager->lastRunNewBest;
    }
    death.seconds = runBegun_ ? static_cast<float>(time().time - runStartedAt_) : 0.0f;
    counters_.deaths.push_back(death);
}

// OnCollisionStay repeats for as long as the contact lasts, so dying_ lets one call per run start
// the routine. It is kept apart from runEnded_ because a deadly trigger may already have ended the
// run through EndRun, which starts no routine.
void Player::Die(const std::string& cause) {
    EndRun(cause);
    if (dying_) return;
    dying_ = true;
    deathRoutine_ = StartRoutine(DeathCoroutine());
}

void Player::OnApplicationQuit() {
    // A dead runner's run was settled when it ended, and before the game starts there is nothing
    // to settle.
    if (manager && manager->gameStarted && playerAlive) SettleRun();
}

void Player::OnTriggerEnter(platform::Collider2D& other) {
    platform::GameObject& o = other.gameObject();
    if (IsDeadly(o)) {
        if (playerAlive) EndRun(CauseOf(o));
        // From its next call FixedUpdate returns early, which ends searching, swinging and
        // scoring.
        playerAlive = false;
    }
    if (o.CompareTag("SectionSpawner")) {
        Log::Debug("collided with spawner");
        if (environment)
            if (auto* spawner = environment->GetComponent<EnvironmentSpawning>()) spawner->SpawnWall();
        if (auto* id = o.GetComponent<SectionIdentifier>()) currentSection = id->identifier;
        if (analytics && manager) analytics->coinsPerRun.push_back(manager->coinCount);
    }
    // The coin banks itself when it reaches the counter; banking here as well would count it twice.
    if (o.CompareTag("Coin"))
        if (auto* coin = o.GetComponent<Coin>()) coin->Destruct();
}

void Player::OnTriggerStay(platform::Collider2D& other) {
    if (other.gameObject().CompareTag("Glass"))
        if (auto* glass = other.gameObject().GetComponent<DestrucibleSprite>()) glass->Destruct();
}

void Player::OnCollisionEnter(const platform::Collision2D& collision) {
    // One entry per floor collider, so a runner across two adjoining floors still counts as on the
    // floor after leaving the first.
    if (collision.collider->gameObject().CompareTag("Floor")) _touchingColliders.emplace_back(collision.collider);
}

void Player::OnCollisionStay(const platform::Collision2D& collision) {
    platform::GameObject& o = collision.collider->gameObject();
    if (IsDeadly(o)) Die(CauseOf(o));
    if (o.CompareTag("Roof")) {
        // Cutting the rope here also banks the pending swing points, before the multiplier drops.
        StopSwinging();
        if (manager) manager->ReduceMultiplier();
    }
}

void Player::OnCollisionExit(const platform::Collision2D& collision) {
    platform::GameObject& o = collision.collider->gameObject();
    if (o.CompareTag("Floor")) {
        auto it = std::find_if(_touchingColliders.begin(), _touchingColliders.end(),
                               [&](auto& h) { return h.Get() == collision.collider; });
        // The entry may be gone already: ResetPlayer empties the list, and FixedUpdate drops
        // colliders removed from the scene.
        if (it != _touchingColliders.end()) _touchingColliders.erase(it);
    }
    if (o.CompareTag("SectionSpawner")) Log::Debug("left trigger block");
}

// Judges the whole wait, not its last moment: a runner that is at speed 1 now but reached 5 two
// seconds ago is spared. Clearing checkingStuck at the end lets the next slow step begin a new
// check.
platform::Routine Player::CheckIfStuck() {
    co_await platform::WaitSeconds{4};
    Log::Debug("checking if stuck");
    if (fastestSinceStuckCheck_ < 3 && playerAlive) Die("stuck");
    checkingStuck = false;
}

platform::Routine Player::DeathCoroutine() {
    GameOver* gameOver = gameOverObject ? gameOverObject->GetComponent<GameOver>() : nullptr;
    if (gameOver) gameOver->RemoveButton();
    // The moment of the hit is felt before the screen says what happened.
    auto* feedback = gameOverObject ? gameOverObject->GetComponent<DeathFeedback>() : nullptr;
    if (feedback) {
        feedback->Play(transform().position());
        // Waits in real time, so the pause keeps its length even where game time is slowed or
        // stopped.
        co_await platform::WaitRealSeconds{feedback->seconds};
    } else {
        co_await platform::WaitSeconds{0};
    }
    if (!playerAlive && manager && manager->gameStarted && gameOver) gameOver->GameOverScreen();
}

// Settle the run before calling this. The run flags are cleared first and StopSwinging comes last,
// so swing points still pending would be banked after the old run's bookkeeping is closed.
void Player::ResetPlayer() {
    StopRoutine(stuckCheck_);
    StopRoutine(deathRoutine_);
    checkingStuck = false;
    // With runBegun_ down, the next active physics step stamps a new start time; with
    // landedThisRun_ down, FallStep keeps the runner upright during the opening drop.
    runBegun_ = runEnded_ = runSettled_ = dying_ = landedThisRun_ = false;
    playerAlive = true;
    onFloor = true;
    floorOnce = false;
    canJump = true;
    // A zero target means no anchor, so a button still held cannot attach to one from the last
    // run.
    target = {0, 0};
    // The next active FixedUpdate works out onFloor from this list, so the true set above lasts
    // only until then.
    _touchingColliders.clear();
    if (cam)
        if (auto* camera = cam->GetComponent<platform::Camera>()) camera->fieldOfView = 90;
    if (buttonObject)
        if (auto* button = buttonObject->GetComponent<Button>()) button->Reset();
    if (environment)
        if (auto* spawner = environment->GetComponent<EnvironmentSpawning>()) spawner->ResetLevel();
    if (droneInstances)
        if (auto* holder = droneInstances->GetComponent<DeleteChildren>()) holder->DeleteAllChildren();
    if (coinInstances)
        if (auto* holder = coinInstances->GetComponent<DeleteChildren>()) holder->DeleteAllChildren();
    if (backgroundParent)
        if (auto* selector = backgroundParent->GetComponent<randomBackgroundSelector>()) selector->Reset();
    Triggers({"Fall"}, "Idle");
    rB = gameObject().GetComponent<platform::Rigidbody2D>();
    // The old speed must go before the push below, or the new run would start with what the last
    // one left.
    if (rB) rB->SetVelocity({0, 0});
    transform().SetPosition({0, 14, 0});
    Rotate(0);
    AddForce({walkforce, 0});
    StopSwinging();
}

}  // namespace skyswing
