/*
 * Lets the animator decide when a drone chases: the code fires a trigger on spotting, then polls
 * the current state name each update and steers while it names a chase state. Contacts and kills
 * end the drone from outside that loop. Both endings clear `alive`, which stops the steering, and
 * break the pieces through `DestrucibleSprite`.
 */
#include "enemies/drone.h"

#include <string_view>

#include "enemies/destrucible_sprite.h"
#include "enemies/destruction_tally.h"
#include "enemies/kill.h"
#include "flow/game_manager.h"
#include "platform/render/sprite_renderer.h"
#include "stats/analytics_script.h"
#include "platform/core/log.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/scene.h"

namespace skyswing {

void Drone::Start() {
    analytics = FindAnalytics(scene());
    rb = gameObject().GetComponent<platform::Rigidbody2D>();
    anim = gameObject().GetComponent<platform::Animator>();
    pieces = gameObject().GetComponent<DestrucibleSprite>();
    player = scene().FindWithTag("Player");
    chasing = false;
    alive = true;
    curveTime = 0;
}

// Only fires the trigger; `chasing` stays false until `Update` sees the animator reach the turn
// state.
void Drone::SpotPlayer() {
    spotted = true;
    if (anim) anim->SetTrigger("Spot");
}

void Drone::Update() {
    const platform::Animator* a = anim.Get();
    if (!alive || !a) return;
    // As views, so that a name of another length is told apart without comparing its letters.
    const std::string_view state = a->CurrentStateName(0);
    const bool turning = state == std::string_view("Drone_Turn");
    if (turning && viewCone) viewCone->SetActive(false);
    // The turn already counts as chasing, so the speed curve's clock runs from there and isn't
    // restarted in "Drone_Chase".
    if (turning || state == std::string_view("Drone_Chase")) ChaseStep();
}

void Drone::ChaseStep() {
    chasing = true;
    if (player) {
        const platform::Vec3 to = player->transform().position() - transform().position();
        // A zero offset has no direction, so the drone keeps its last facing when it sits exactly
        // on the character.
        if (to.x != 0 || to.y != 0) transform().SetRight({to.x, to.y, 0});
    }
    curveTime += time().deltaTime;
    // Velocity is set anew each frame along the fresh facing, so the drone homes in; speed 50 with
    // a curve factor of 0.5 gives 25 units per second.
    if (rb) rb->SetVelocity(transform().right().XY() * (speed * speedCurve.Evaluate(curveTime)));
}

void Drone::DestroyDrone() {
    alive = false;
    if (auto* circle = gameObject().GetComponent<platform::CircleCollider2D>()) circle->SetEnabled(false);
    if (viewCone)
        if (auto* sprite = viewCone->GetComponent<platform::SpriteRenderer>()) sprite->SetEnabled(false);
    if (auto* pieces = gameObject().GetComponent<DestrucibleSprite>()) {
        // Set ahead of `Destruct`, which counts broken glass only while this flag is still false.
        pieces->destroyed = true;
        pieces->Destruct();
    }
    manager = GameManager::Instance;
    ScoreKill(scene(), manager.Get(), analytics.Get());
}

// Breaks the drone without scoring; the wreck stops where it broke.
void Drone::Crash() {
    if (auto* pieces = gameObject().GetComponent<DestrucibleSprite>()) {
        pieces->destroyed = true;
        pieces->Destruct();
    }
    alive = false;
    if (rb) rb->SetVelocity({0, 0});
    SetEnabled(false);
}

void Drone::OnCollisionEnter(const platform::Collision2D& collision) {
    const platform::GameObject& other = collision.collider->gameObject();
    static constexpr std::pair<const char*, const char*> kSurfaces[] = {
        {"Wall", "HIT WALL"}, {"Floor", "HIT FLOOR"}, {"Roof", "HIT ROOF"}};
    for (const auto& [tag, message] : kSurfaces) {
        // Other tags fall through and leave the drone flying; the first match crashes it once and
        // returns.
        if (!other.CompareTag(tag)) continue;
        platform::Log::Info(message);
        Crash();
        return;
    }
}

void Drone::OnTriggerStay(platform::Collider2D& other) {
    // Testing on stay lets an overlap that began before the chase count once `chasing` turns true.
    if (!chasing || !other.gameObject().CompareTag("Player")) return;
    platform::Log::Info("HIT PLAYER");
    if (auto* tally = DestructionTally::In(scene())) ++tally->crashes;
    manager = GameManager::Instance;
    if (manager) manager->ReduceMultiplier();
    Crash();
}

}  // namespace skyswing
