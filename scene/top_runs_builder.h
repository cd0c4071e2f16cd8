#pragma once
// The menu's two top-10 lists: today's course under the shop, the seed now played under the
// settings.
#include "platform/scene/scene.h"

namespace skyswing {

class TopRunsBoard;

// Builds the board (on "TopRuns") and its lists under the menu's controls.
TopRunsBoard& BuildTopRuns(platform::Scene& scene, platform::GameObject& menuControls);

}  // namespace skyswing
