#pragma once
// The backdrop's art: two skies (dusk with its sun, midnight with an aurora and the moon), two
// far skylines (towers, the harbour), three rows of buildings in several variants each, the
// advertising blimp and the spray-paint mark.
#include <string>

#include "platform/render/pixel_canvas.h"

namespace skyswing::art {

// Paints the backdrop sprites ("bg/..." and "spray/mark"); false for other names.
bool PaintBackdropSprite(const std::string& name, platform::PixelCanvas& out);

}  // namespace skyswing::art
