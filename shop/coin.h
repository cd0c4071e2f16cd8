#pragma once
// A coin lying in a section. Touching it starts its collection.
#include "platform/anim/animator.h"
#include "platform/scene/component.h"

namespace skyswing {

class Coin : public platform::Component {
public:
    bool collected = false;
    platform::Handle<platform::GameObject> coinUI;

    void Destruct();

private:
    platform::Handle<platform::Animator> anim;
};

}  // namespace skyswing
