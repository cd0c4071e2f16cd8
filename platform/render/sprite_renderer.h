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

}  // namespace platform
