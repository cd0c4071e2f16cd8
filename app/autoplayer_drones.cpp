// The built-in player's eye for drones: it flips to pass through one that its flight would miss.
#include <algorithm>
#include <cmath>

#include "app/autoplayer.h"
#include "enemies/destrucible_sprite.h"
#include "enemies/drone.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"

namespace skyswing {

using platform::Vec2;

namespace {

// How close a drone's centre must come to the runner's for the damage radius to take it.
float Reach(const Player& p) {
    const auto* radius = p.gameObject().FindChild("DamageRadius");
    const auto* circle = radius ? radius->GetComponent<platform::CircleCollider2D>() : nullptr;
    const float drone = 1.2f;
    return circle ? circle->radius * radius->transform().localScale().x + drone : 0.0f;
}

// The closest the ballistic flight from `from` with `v` comes to `target` within `horizon` seconds.
float ClosestApproach(Vec2 from, Vec2 v, Vec2 g, Vec2 target, float horizon) {
    float best = 1e9f;
    for (float t = 0; t <= horizon; t += 0.04f) {
        const Vec2 at = from + v * t + g * (0.5f * t * t);
        best = std::min(best, (at - target).Length());
    }
    return best;
}

}  // namespace

bool Autoplayer::FlipReachesDrone() const {
    const Player& p = *player_;
    const float reach = Reach(p);
    if (reach <= 0) return false;
    const Vec2 centre = p.transform().position().XY();
    const Vec2 g = scene().physics().gravity();
    const Vec2 vel = Velocity(), flipped = FlipVelocity();
    bool reaches = false;
    scene().ForEachObjectOfType<Drone>([&](const Drone& d) {
        // A drone is alive only once started, and its start takes its pieces.
        if (reaches || !d.alive || d.chasing || (d.pieces && d.pieces->destroyed)) return;
        const Vec2 at = d.transform().position().XY();
        if (at.x < centre.x || at.x > centre.x + 40) return;
        const float horizon = 0.9f;
        reaches = ClosestApproach(centre, flipped, g, at, horizon) < reach * 0.8f &&
                  ClosestApproach(centre, vel, g, at, horizon) > reach;
    });
    return reaches;
}

}  // namespace skyswing
