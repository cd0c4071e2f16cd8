#pragma once
// What the keyboard does besides the hold button: Enter starts and restarts, Escape pauses,
// S opens the shop from the menu and the game-over screen.
#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

// `key` is an SDL key name ("Return", "Escape", ...). Keys act through the same controls a
// pointer clicks, and only while those controls are on screen.
void HandleGameKey(platform::Scene& scene, const std::string& key);
// A window that loses focus pauses the run, as the pause control would; coming back does not
// resume by itself.
void HandleFocusLost(platform::Scene& scene);
// The control the one button (Space, a press on the play area, a controller's A) holds now: the
// replay's skip while a death replay plays, otherwise the hold button; none while neither shows.
[[nodiscard]] platform::UIButton* HoldControl(const platform::Scene& scene);

}  // namespace skyswing
