/*
 * Drives particle effects from the runner's speed and destroys drones that particles hit. Each
 * update takes the runner's velocity and compares it with `threshold`: below it the lifetimes go
 * to 0, above it they are set again and speeds and sizes grow with the velocity. The collision
 * component works on its own and shares no state with the effects.
 */
#include "world/slip_stream.h"

#include "enemies/destrucible_sprite.h"
#include "enemies/drone.h"
#include "player/player.h"

namespace skyswing {

// Each emitter is optional; an unset one is skipped.
void SlipStream::SetLifetimes(float front, float lines, float glow) {
    if (frontShield) frontShield->startLifetime = front;
    if (topLines) topLines->startLifetime = lines;
    if (botLines) botLines->startLifetime = lines;
    if (transition) transition->startLifetime = glow;
}

void SlipStream::Start() { SetLifetimes(0, 0, 0); }

void SlipStream::Update() {
    // Tried again on each update until a player exists.
    if (!player && Player::Instance) player = &Player::Instance->gameObject();
    if (!player) return;
    if (const auto* runner = runner_.Of(*player)) vel = runner->_velocity;
    // At exactly `threshold` neither branch runs and the emitters keep their last settings.
    if (vel < threshold) {
        SetLifetimes(0, 0, 0);
        for (auto* lines : {topLines.Get(), botLines.Get()})
            if (lines) lines->startSpeed = 1;
        if (transition) transition->startSizeYMultiplier = 10;
    } else if (vel > threshold) {
        // At a velocity of 100, s is 2: the lines get speed 4 and the transition sizes 12 and 16.
        const float s = vel / 50;
        SetLifetimes(1, 10, 1);
        for (auto* lines : {topLines.Get(), botLines.Get()})
            if (lines) lines->startSpeed = 2 * s;
        if (transition) {
            transition->startSizeXMultiplier = 6 * s;
            transition->startSizeYMultiplier = 8 * s;
        }
    }
}

void SlipStreamCollision::OnParticleCollision(platform::GameObject& other) {
    if (!other.CompareTag("Enemy")) return;
    auto* drone = other.GetComponentInParent<Drone>();
    // A drone that is chasing is spared.
    if (!drone || drone->chasing) return;
    // A drone already broken is never a second kill.
    if (auto* pieces = other.GetComponentInParent<DestrucibleSprite>(); pieces && pieces->destroyed) return;
    drone->DestroyDrone();
}

}  // namespace skyswing
