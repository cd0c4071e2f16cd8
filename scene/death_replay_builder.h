#pragma once
// The instant replay's control on the game-over screen and the replay's own screen.
#include "platform/scene/scene.h"

namespace skyswing {

struct HudParts;

void BuildDeathReplay(platform::Scene& scene, const HudParts& hud);

}  // namespace skyswing
