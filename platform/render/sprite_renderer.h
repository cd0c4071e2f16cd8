#pragma once
// Draws a sprite at its object's transform. Sprites are named; the renderer owns their pixels.
#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class SpriteRenderer : public Component {
public:
    std::string sprite;    // sprite name; empty draws nothing
    Color color{};
    int sortingOrder = 0;  // higher draws on top
    Vec2 size{1, 1};       // world units at scale 1
    bool flipX = false;
};

// Two-point (or more) line, drawn in world space.
class LineRenderer : public Component {
public:
    std::vector<Vec3> points{Vec3{}, Vec3{}};
    float width = 0.25f;
    Color color{};
    int sortingOrder = 0;
    void SetPosition(std::size_t index, Vec3 p) {
        if (index < points.size()) points[index] = p;
    }
};

// A perspective camera looking along +z at the world plane z = 0. Field of view is vertical.
class Camera : public Component {
public:
    float fieldOfView = 60;
    Color background{0.05f, 0.04f, 0.12f, 1};
    // World units the backdrop shows from the view's top to its bottom (see BackdropSprite).
    float backdropViewHeight = 30;
    // Pixels of the screen it last drew to (the front end keeps it current); the reference
    // size until then, so headless runs see the screen the UI is laid out for.
    Vec2 screenSize{1280, 720};
};

}  // namespace platform
