#include "player/camera_framing.h"

#include <algorithm>

namespace skyswing {

platform::Vec2 FrameView(platform::Vec2 camera, platform::Vec2 runner, float landingHeight, ViewExtent view,
                         const FramingRules& rules) {
    const float h = view.halfHeight, w = view.halfWidth;
    // The top of the view usable by the course, below the HUD band, relative to the centre.
    const float clearTop = h * (1 - 2 * rules.hudBand);
    float y = camera.y;
    y = std::max(y, runner.y + rules.reachAbove - clearTop);
    y = std::max(y, rules.streetBottom + h);
    y = std::min(y, std::min(landingHeight, runner.y) - rules.landingMargin + h);
    y = std::min(std::max(y, runner.y + rules.runnerHalfHeight - clearTop), runner.y - rules.runnerHalfHeight + h);
    // Runner at fraction f of the width from the left: camera x = runner x + w (1 - 2 f).
    const float x = std::min(std::max(camera.x, runner.x + w * (1 - 2 * rules.runnerMaxX)),
                             runner.x + w * (1 - 2 * rules.runnerMinX));
    return {x, y};
}

}  // namespace skyswing
