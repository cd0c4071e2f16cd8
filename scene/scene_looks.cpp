#include "scene/scene_looks.h"

namespace skyswing {

void AddShapeLook(platform::GameObject&, const world::SectionShape&) {}
void AddBoxLook(platform::GameObject&, const char*, platform::Vec2, int) {}

}  // namespace skyswing
