#pragma once
// How a death is felt before the game-over screen: the world slows nearly to a stop for a
// moment, the screen flashes and a burst marks the spot where the runner was hit.
#include "platform/core/math.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class DeathFeedback : public platform::Component {
public:
    platform::Handle<platform::Image> flash;              // full screen, drawn over the play area
    platform::Handle<platform::SpriteRenderer> impactMark;  // in the world, at the impact
    float seconds = 0.5f;      // real seconds of slow motion before the game-over screen
    float slowScale = 0.15f;   // time scale while it lasts
    float flashAlpha = 0.75f;  // the flash's strength at the impact
    float markGrowth = 3;      // the burst's size at the end, times its size at the impact

    void Play(platform::Vec3 at);
    // Time back to normal and nothing left on screen (the end, or a restart before it).
    void Stop();
    [[nodiscard]] bool playing() const { return startedAt_ >= 0; }
    void OnLoad() override;
    void Update() override;

private:
    double startedAt_ = -1;
    platform::Vec2 markSize_{1, 1};
};

}  // namespace skyswing
