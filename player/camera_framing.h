#pragma once
// Where the camera must stand so that the run reads: the runner fully in view and well in from
// the left edge, the anchors its rope can reach clear of the HUD band at the top, and the
// rooftop it will land on still in view below it during a flight. Pure geometry, so that it is
// easy to check for every window shape.
#include "platform/core/math.h"

namespace skyswing {

struct FramingRules {
    float reachAbove = 20;          // the rope's reach above the runner
    float hudBand = 0.17f;          // share of the view's height that the HUD covers at the top
    float landingMargin = 4;        // course kept in view below the landing height
    float streetBottom = -2;        // the view's bottom edge stays above this when there is room
    float runnerHalfHeight = 2.5f;  // the runner's drawn figure, centre to head or feet
    float runnerMinX = 0.2f;        // share of the view's width left of the runner, at least...
    float runnerMaxX = 0.35f;       // ...and at most
};

// Half the visible width and height at the course's depth.
struct ViewExtent {
    float halfWidth = 0;
    float halfHeight = 0;
};

// The camera's position after `camera` (the follow rule's) is moved the least that keeps the
// frame: first the reach above the runner, then the street, then the landing below, and the
// runner itself above all; where the view is too small for everything, the later rules win.
[[nodiscard]] platform::Vec2 FrameView(platform::Vec2 camera, platform::Vec2 runner, float landingHeight,
                                       ViewExtent view, const FramingRules& rules);

}  // namespace skyswing
