#pragma once
// How a drone shows what it is doing: its sight cone flares and flickers once it has spotted
// the character. Far off screen it is left as it was, to be set again before it shows.
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "player/view_bounds.h"

namespace skyswing {

class ConeAlertLook : public platform::Component {
public:
    platform::Handle<platform::Animator> anim;         // the cone's, with its "Alert" state
    platform::Handle<platform::SpriteRenderer> sprite;  // the cone's look
    platform::Color watching{1, 1, 1, 0.7f};
    platform::Color alerted{1, 0.85f, 0.85f, 1};

    void Start() override;
    void Update() override;

private:
    platform::Handle<ViewBounds> view_;
    float age_ = 0;
};

}  // namespace skyswing
