/*
 * Breaks drones that are not chasing when they enter a trigger around the runner, and scores the
 * kill. Each physics step scales the trigger by the runner's speed, so a faster runner reaches
 * further.
 */
#include "enemies/damage_radius.h"

#include <algorithm>

#include "enemies/destrucible_sprite.h"
#include "enemies/drone.h"
#include "enemies/kill.h"
#include "flow/game_manager.h"
#include "stats/analytics_script.h"
#include "platform/physics/collider2d.h"
#include "player/player.h"

namespace skyswing {

void DamageRadius::Start() { analytics = FindAnalytics(scene()); }

void DamageRadius::FixedUpdate() {
    if (!player && Player::Instance) player = &Player::Instance->gameObject();
    if (!player) return;
    if (const auto* runner = runner_.Of(*player)) vel = runner->_velocity;
    // Up to 50 the scale stays 1; a speed of 75 gives 1.5 and 100 gives 2, with no upper limit.
    const float s = std::max(vel / 50, 1.0f);
    // An unchanged scale is not written again: the trigger is reshaped only when it grows.
    if (transform().localScale().x != s) transform().SetLocalScale({s, s, s});
}

void DamageRadius::OnTriggerEnter(platform::Collider2D& other) {
    platform::GameObject& o = other.gameObject();
    if (!o.CompareTag("Enemy")) return;
    auto* pieces = o.GetComponentInParent<DestrucibleSprite>();
    auto* drone = o.GetComponentInParent<Drone>();
    // The destroyed flag, set before Destruct, keeps a second collider of the same drone from
    // scoring again.
    if (!pieces || pieces->destroyed || !drone || drone->chasing) return;
    pieces->destroyed = true;
    pieces->Destruct();
    other.SetEnabled(false);
    manager = GameManager::Instance;
    ScoreKill(scene(), manager.Get(), analytics.Get());
}

}  // namespace skyswing
