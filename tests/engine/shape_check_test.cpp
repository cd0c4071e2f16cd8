// Outlines too small for the physics engine are refused, never asserted on.
#include <gtest/gtest.h>

#include <vector>

#include "platform/loop/frame_loop.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_check.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace {

using platform::ShapeFault;
using platform::Vec2;

TEST(ShapeCheck, RefusesWhatTheEngineWouldWeldAway) {
    struct Case {
        std::vector<Vec2> corners;
        std::optional<ShapeFault> fault;
    };
    // The 0.02 square passes, while the corners (1, 1) and (0.99, 1), only 0.01 apart, are
    // refused, so the limit on corner distance lies between the two. The last outline has corners
    // 10 apart but its middle one is just 0.001 off the line through the others, which leaves
    // thinness as its fault.
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 0}, {0, 1}}, std::nullopt},
        {{{0, 0}, {0.02f, 0}, {0.02f, 0.02f}, {0, 0.02f}}, std::nullopt},
        {{{0, 0}, {1, 0}}, ShapeFault::CornerCount},
        {{{0, 0}, {1, 0}, {1, 1}, {0.99f, 1}}, ShapeFault::CornersTooClose},
        {{{0, 0}, {10, 0.001f}, {20, 0}}, ShapeFault::TooThin},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ConvexShapeFault(c.corners), c.fault) << c.corners.size();
}

TEST(ShapeCheck, ATinyColliderGetsNoShapeAndNoAssertion) {
    platform::Scene scene(1);
    // Keeps its default size and must attach, which shows that the two refusals come from the
    // outlines and not from a scene that attaches nothing.
    auto& floor = scene.CreateObject("floor").AddComponent<platform::BoxCollider2D>();
    auto& box = scene.CreateObject("speck").AddComponent<platform::BoxCollider2D>();
    box.size = {0.001f, 0.001f};
    auto& poly = scene.CreateObject("sliver").AddComponent<platform::PolygonCollider2D>();
    poly.points = {{0, 0}, {10, 0.001f}, {20, 0}};
    platform::FrameLoop loop(scene);
    loop.RunFrame(scene.time().fixedDeltaTime);
    EXPECT_TRUE(floor.attached());
    EXPECT_FALSE(box.attached()) << "Box2D would weld it to a point and assert (or, built without asserts, make a 2 x 2 box)";
    EXPECT_FALSE(poly.attached());
}

}  // namespace
