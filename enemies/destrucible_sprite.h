#pragma once
// A sprite that breaks into pieces when destroyed (breakable glass, drones).
#include "platform/scene/component.h"

namespace skyswing {

class DestrucibleSprite : public platform::Component {
public:
    bool destroyed = false;
    // Breaks the sprite once; later calls do nothing.
    void Destruct();
};

}  // namespace skyswing
