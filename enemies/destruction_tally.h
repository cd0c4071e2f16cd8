#pragma once
// What the session broke, for its summary: kills, drones that crashed into the character, and
// glass panes smashed. One per scene; the counts only grow.
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace skyswing {

class DestructionTally : public platform::Component {
public:
    int kills = 0;
    int crashes = 0;
    int glassBroken = 0;

    // The scene's tally, or none.
    [[nodiscard]] static DestructionTally* In(const platform::Scene& scene) {
        return scene.FindObjectOfType<DestructionTally>(true);
    }
};

}  // namespace skyswing
