#pragma once
// The game's part of the debug view (F3): the anchor sweep's rays, the anchor, the feet ray,
// and a few numbers (speed band, rope, section, multiplier).
#include "platform/scene/scene.h"
#include "platform/sdl/debug_view.h"

namespace skyswing {

class DebugOverlay {
public:
    explicit DebugOverlay(platform::Scene& scene) : scene_(scene) {}
    void Draw(platform::DebugDraw& draw);

private:
    platform::Scene& scene_;
};

}  // namespace skyswing
