#pragma once
// The HUD and menu art, the reticles, the rope and coins.
#include <string>

#include "platform/render/pixel_canvas.h"

namespace skyswing::art {

// Paints "ui/...", "shop/...", "reticle/...", "rope", "coin" and "popup/back"; false otherwise.
bool PaintUiSprite(const std::string& name, platform::PixelCanvas& out);

}  // namespace skyswing::art
