#pragma once
// A drone's sight cone (a trigger child of the drone): the character entering it is spotted.
#include "platform/anim/animator.h"
#include "platform/scene/component.h"

namespace skyswing {

class DroneViewCone : public platform::Component {
public:
    platform::Handle<platform::Animator> anim;  // its own, taken on start

    void Start() override;
    void OnTriggerEnter(platform::Collider2D& other) override;
};

}  // namespace skyswing
