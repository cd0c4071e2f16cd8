#pragma once
// On every section's root: the section removes itself 15 game seconds after it appears,
// if it may and the character is alive then. A section the character has not yet left behind
// waits until it has: removing the roof under a runner would drop it through the world.
#include "platform/scene/component.h"

namespace skyswing {

class SectionDeletion : public platform::Component {
public:
    bool shouldDespawn = true;
    float extent = 90;  // from the section's origin to its right end, world units
    void Start() override;

private:
    platform::Routine RetireLater();
};

}  // namespace skyswing
