#pragma once
// The outfit shop screen: three carousels of boxes (head, body, legs) with step controls, the
// preview of the worn outfit, the coin balance, the sale popup and the way back; and the
// controls that open it from the menu and from the game-over screen.
#include "platform/scene/scene.h"

namespace skyswing {

struct HudParts;
class ShopScreen;

// Builds "ShopPanel" (hidden) under the canvas, with its ShopScreen.
ShopScreen& BuildShop(platform::Scene& scene, const HudParts& hud);

}  // namespace skyswing
