#pragma once
// Short-lived looks of a breakage: loose pieces that fade and go, and the flash of a kill.
#include "platform/core/math.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace skyswing {

// A loose piece (one look): after `lifetime` game seconds it has faded out over the last `fade` of them
// and removes itself.
class Debris : public platform::Component {
public:
    float lifetime = 1.4f;
    float fade = 0.5f;
    void OnEnable() override { age_ = 0; }
    void Start() override;
    void Update() override;

private:
    float age_ = 0;
    // Kept as one handle, not a list: a drone breaking must not allocate in the middle of play.
    platform::Handle<platform::SpriteRenderer> look_;
};

// A flash that swells from `startSize` to `endSize` while it fades, then switches its object off.
class FlashBurst : public platform::Component {
public:
    float duration = 0.3f;
    platform::Vec2 startSize{2, 2};
    platform::Vec2 endSize{9, 9};
    void OnEnable() override { age_ = 0; }
    void Update() override;

private:
    float age_ = 0;
};

}  // namespace skyswing
