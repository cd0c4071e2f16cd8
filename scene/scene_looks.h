#pragma once
// How scene objects look: one place that gives geometry and props their renderers.
#include "platform/scene/game_object.h"
#include "world/section_map.h"

namespace skyswing {

void AddShapeLook(platform::GameObject& object, const world::SectionShape& shape);
void AddBoxLook(platform::GameObject& object, const char* style, platform::Vec2 size, int sortingOrder);

}  // namespace skyswing
