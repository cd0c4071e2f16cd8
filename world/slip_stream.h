#pragma once
// The speed effect around the character: a front shield, streaks above and below and a
// transition glow, switched on above `threshold` and scaled by speed / 50. Exactly at the
// threshold nothing changes; below it every system stops showing new particles.
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "player/player.h"

namespace skyswing {

class SlipStream : public platform::Component {
public:
    float threshold = 60;
    float vel = 0;  // the character's speed this frame
    platform::Handle<platform::ParticleSystem> frontShield, topLines, botLines, transition;
    platform::Handle<platform::GameObject> player;  // found in the first frame

    void Start() override;
    void Update() override;

private:
    void SetLifetimes(float front, float lines, float glow);
    PlayerOnObject runner_;
};

// On the particle system whose particles report collisions: a drone they touch that is not
// chasing is destroyed (a kill).
class SlipStreamCollision : public platform::Component {
public:
    void OnParticleCollision(platform::GameObject& other) override;
};

}  // namespace skyswing
