#pragma once
// What the keyboard does besides the hold button: Enter starts and restarts, Escape pauses,
// S opens the shop from the menu and the game-over screen.
#include <string>

#include "platform/scene/scene.h"

namespace skyswing {

// `key` is an SDL key name ("Return", "Escape", ...). Keys act through the same controls a
// pointer clicks, and only while those controls are on screen.
void HandleGameKey(platform::Scene& scene, const std::string& key);
// A window that loses focus pauses the run, as the pause control would; coming back does not
// resume by itself.
void HandleFocusLost(platform::Scene& scene);

}  // namespace skyswing
