#pragma once
// A particle emitter's settings and state, as the game sets them (the slipstream, sparks).
// The front end draws the particles; the multipliers scale the emitter's base values.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class ParticleSystem : public Component {
public:
    float startLifetime = 1;      // seconds, before the multiplier
    float startSpeed = 5;         // world units per second, before the multiplier
    float startSize = 0.3f;       // world units, before the multiplier
    float startLifetimeMultiplier = 1;
    float startSpeedMultiplier = 1;
    float startSizeMultiplier = 1;
    float rateOverTime = 30;      // particles per second while playing
    Color color{};
    int sortingOrder = 0;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    [[nodiscard]] bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
};

}  // namespace platform
