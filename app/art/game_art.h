#pragma once
// The game's whole art, drawn in code: every sprite name the scene uses, the looks of the
// shape styles and the backdrop.
#include <string>
#include <vector>

#include "platform/render/pixel_canvas.h"

namespace skyswing::art {

bool PaintGameSprite(const std::string& name, platform::PixelCanvas& out);
// Every sprite the game draws, for painting them all at start-up.
[[nodiscard]] std::vector<std::string> AllGameSprites();
// Registers the painter, the shape styles and the backdrop with the engine (idempotent).
void Install();

}  // namespace skyswing::art
