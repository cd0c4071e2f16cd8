#pragma once
// The UI canvas: HUD, hold button, pause and best-score panel, game-over overlay and menu.
#include <memory>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class GameManager;
class GameOver;
class MenuScript;
class Player;
class Button;
class Rope;

struct HudParts {
    platform::GameObject* canvas = nullptr;
    GameManager* manager = nullptr;
    GameOver* gameOver = nullptr;
    MenuScript* menu = nullptr;
    Button* button = nullptr;
    platform::GameObject* holdButton = nullptr;
    platform::GameObject* coinCounter = nullptr;  // the coin icon that collected coins fly to
};

// Builds "CNV_UI" with the game manager on it and every screen. It comes first in the scene so
// that the hold button's physics step runs before the character's.
HudParts BuildHud(platform::Scene& scene);
// Connects the screens to the character and its rope once they exist.
void WireHud(platform::Scene& scene, const HudParts& parts, Player& player, Rope& rope);
// The floating score shown at the character when points are earned.
std::unique_ptr<platform::ObjectTemplate> MakeScorePopupTemplate();

}  // namespace skyswing
