#pragma once
// Gives the backdrop's far, middle and close building layers a randomly chosen building when
// the scene starts and at every restart.
#include <string>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace skyswing {

class randomBackgroundSelector : public platform::Component {
public:
    // Sprite names; each list needs at least one.
    std::vector<std::string> buildingsFar, buildingsMiddle, buildingsClose;
    platform::Handle<platform::SpriteRenderer> sRFar, sRMiddle, sRClose;

    void Start() override { Reset(); }
    // Draws the far, middle and close buildings in that order. The draw stops short of each
    // list's last sprite, so a list of one or two always shows its first.
    void Reset();
};

}  // namespace skyswing
