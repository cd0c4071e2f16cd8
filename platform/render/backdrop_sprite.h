#pragma once
// A sprite of the backdrop. It is drawn behind the world as if through a fixed lens that shows
// the camera's Camera::backdropViewHeight world units from top to bottom, whatever the camera's
// zoom: so it appears at one pixel size for a given window, and the renderer copies it pixel for
// pixel, without scaling or filtering, which costs a software renderer least. Its object's
// position relative to the camera places it; lower sorting orders are drawn first. At colour
// alpha 0 it is not drawn, but its texture is made all the same, so it can fade in without a
// hitch.
#include "platform/render/sprite_renderer.h"

namespace platform {

class BackdropSprite : public SpriteRenderer {
public:
    // Repeated side by side across the whole view (every `spacing` world units; 0: its width).
    bool tileHorizontal = true;
    float spacing = 0;
    // The sprite has no see-through pixels: it replaces what is below without blending.
    bool opaque = false;
    // Filled from the sprite's edge to the view's edge (alpha 0: not filled), so a layer that
    // ends above the view's bottom or below its top leaves no empty band.
    Color fillAbove{0, 0, 0, 0};
    Color fillBelow{0, 0, 0, 0};
};

}  // namespace platform
