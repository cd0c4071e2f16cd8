#pragma once
// How a coin looks: it turns about its upright axis while it lies and flies, and when it is
// banked it swells and fades at the counter during its "Collect" animation. Far off screen it
// is left as it was (and, passed or still ahead, switched off until the view gets there): its
// look depends only on the moment, so it is set again before it shows. In a session whose
// frames are never drawn it is never set.
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "player/view_bounds.h"

namespace skyswing {

class CoinLook : public platform::Component {
public:
    platform::Handle<platform::Animator> animator;
    platform::Handle<platform::SpriteRenderer> sprite;
    platform::Vec2 size{1.6f, 1.6f};
    float turnsPerSecond = 0.8f;
    float collectGrowth = 1.2f;  // extra size at the end of the collect animation

    void Start() override;
    void LateUpdate() override;

private:
    platform::Handle<ViewBounds> view_;
    float phase_ = 0;  // coins along a row do not turn in step
};

}  // namespace skyswing
