/*
 * Passes a trigger contact by the object tagged Player to the drone it hangs under, through
 * SpotPlayer, and sets Spot on its own animator.
 */
#include "enemies/drone_view_cone.h"

#include "enemies/drone.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"

namespace skyswing {

void DroneViewCone::Start() { anim = gameObject().GetComponent<platform::Animator>(); }

void DroneViewCone::OnTriggerEnter(platform::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* drone = gameObject().GetComponentInParent<Drone>()) drone->SpotPlayer();
    if (anim) anim->SetTrigger("Spot");
}

}  // namespace skyswing
