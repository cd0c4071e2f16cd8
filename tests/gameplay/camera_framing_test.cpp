/*
 * Calls FrameView directly, without a scene, and judges only the camera position it returns. Frame
 * pairs that position with the view's half extents and turns them into edges and shares, which the
 * assertions compare with the limits in FramingRules. One test walks a table of views to see which
 * promises give way first; the other looks at the lower edge alone.
 */
#include <gtest/gtest.h>

#include "player/camera_framing.h"

namespace {

using platform::Vec2;
using skyswing::FrameView;
using skyswing::FramingRules;
using skyswing::ViewExtent;

// The frame's promises, checked on the camera position FrameView returns.
struct Frame {
    Vec2 camera;
    ViewExtent view;
    [[nodiscard]] float Bottom() const { return camera.y - view.halfHeight; }
    // hudBand is a share of the full height, hence the factor 2: a band of 0.1 with halfHeight 25
    // takes 5 of 50 units and leaves camera.y + 20.
    [[nodiscard]] float ClearTop(const FramingRules& r) const {
        return camera.y + view.halfHeight * (1 - 2 * r.hudBand);
    }
    [[nodiscard]] float ShareFromLeft(float x) const {
        return (x - (camera.x - view.halfWidth)) / (2 * view.halfWidth);
    }
};

TEST(CameraFraming, KeepsReachLandingAndRunnerInViewWithTheRunnerWinningWhenTheViewIsSmall) {
    const FramingRules rules;
    struct Case {
        const char* what;
        Vec2 follow, runner;
        float landing;
        ViewExtent view;
        bool reachFits, landingFits;
    } cases[] = {
        {"on a roof, roomy view", {0, 10}, {0, 10}, 10, {45, 25}, true, true},
        {"follow rule far behind and below", {-80, -30}, {0, 10}, 10, {45, 25}, true, true},
        {"high flight: the landing wins over the reach", {0, 40}, {0, 40}, 10, {45, 25}, false, true},
        {"tiny view: only the runner is kept", {0, 10}, {0, 60}, 10, {10, 6}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Frame f{FrameView(c.follow, c.runner, c.landing, c.view, rules), c.view};
        EXPECT_GE(c.runner.y - rules.runnerHalfHeight, f.Bottom() - 1e-3f);
        EXPECT_LE(c.runner.y + rules.runnerHalfHeight, f.ClearTop(rules) + 1e-3f);
        EXPECT_GE(f.ShareFromLeft(c.runner.x), rules.runnerMinX - 1e-3f);
        EXPECT_LE(f.ShareFromLeft(c.runner.x), rules.runnerMaxX + 1e-3f);
        // Compared for equality, so a row marked false also fails if the reach does fit; the
        // runner's limits above hold in each row.
        EXPECT_EQ(c.runner.y + rules.reachAbove <= f.ClearTop(rules) + 1e-3f, c.reachFits);
        EXPECT_EQ(c.landing - rules.landingMargin >= f.Bottom() - 1e-3f, c.landingFits);
    }
}

TEST(CameraFraming, ShowsNoStreetUnderTheCourseWhenThereIsRoom) {
    const FramingRules rules;
    const ViewExtent view{45, 25};
    const Vec2 at = FrameView({0, 0}, {0, 10}, 10, view, rules);
    EXPECT_GE(at.y - view.halfHeight, rules.streetBottom - 1e-3f);
}

}  // namespace
