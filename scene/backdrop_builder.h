#pragma once
// The city behind the course and the character's spray can.
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace skyswing {

class GameManager;
class Player;
class TemplateStore;

// The sprites the backdrop can show, for painting ahead of time.
[[nodiscard]] std::vector<std::string> BackdropSpriteNames();

// Builds the backdrop's layers under `background` (which carries the building selector): two
// looks of sky and far skyline that change along the character's run (without a manager and a
// character, the first look stays), three rows of buildings, blimps.
void BuildBackdrop(platform::Scene& s, platform::GameObject& background, GameManager* manager, Player* player);

// The paint-mark template and the sprayer on the character: it paints in "PassThrough" zones.
void BuildSprayer(platform::Scene& s, platform::GameObject& player, TemplateStore& store);

}  // namespace skyswing
