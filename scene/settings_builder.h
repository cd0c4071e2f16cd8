#pragma once
// The settings screen: a row a setting, each with a step down and a step up, and a way back.
#include "platform/scene/scene.h"

namespace skyswing {

class SettingsMenu;

// Builds "SettingsPanel" (hidden) under the canvas, with its SettingsMenu.
SettingsMenu& BuildSettings(platform::Scene& scene, platform::GameObject& canvas);

}  // namespace skyswing
