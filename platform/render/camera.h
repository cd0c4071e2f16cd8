#pragma once
// The scene's view onto the world.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

// A perspective camera looking along +z at the world plane z = 0. Field of view is vertical.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    // Screens narrower than this width-to-height ratio widen the vertical view instead of
    // showing less width (0: the field of view is always vertical).
    float minAspect = 0;
    Color background{0.05f, 0.04f, 0.12f, 1};
    // World units the backdrop shows from the view's top to its bottom (see BackdropSprite).
    float backdropViewHeight = 30;
    // Pixels of the screen it last drew to (the front end keeps it current); the reference
    // size until then, so headless runs see the screen the UI is laid out for.
    Vec2 screenSize{1280, 720};
};

}  // namespace platform
