#pragma once
// The high-contrast look of what a player must find at a glance: the anchors and the reticle,
// in black and bright yellow, readable over any part of the city.
#include <string>

#include "platform/render/pixel_canvas.h"
#include "platform/render/shape_renderer.h"
#include "player/contrast_look.h"

namespace skyswing::art {

// The anchors' style in the high-contrast theme; false for any other.
bool ContrastShapeStyle(const std::string& style, platform::ShapeStyle& out);
// Paints "reticle/regular_hc", "reticle/swinging_hc", "tile/anchor_hc" and "tile/hook_hc".
bool PaintContrastSprite(const std::string& name, platform::PixelCanvas& out);

}  // namespace skyswing::art
