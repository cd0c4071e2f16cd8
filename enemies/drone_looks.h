#pragma once
// How a drone shows what it is doing: its sight cone flares and flickers once it has spotted
// the character. Not in a session whose frames are never drawn.
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace skyswing {

class ConeAlertLook : public platform::Component {
public:
    platform::Handle<platform::Animator> anim;         // the cone's, with its "Alert" state
    platform::Handle<platform::SpriteRenderer> sprite;  // the cone's look
    platform::Color watching{1, 1, 1, 0.7f};
    platform::Color alerted{1, 0.85f, 0.85f, 1};

    void Update() override;

private:
    float age_ = 0;
};

}  // namespace skyswing
