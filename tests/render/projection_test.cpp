/*
 * Checks the camera arithmetic against values worked out by hand. Most tests build a
 * CameraProjection from a position, a field of view, a screen size and sometimes a minimum aspect,
 * then compare its scale, visible area or lens with plain trigonometry. The camera sits at
 * negative z and looks towards the plane z = 0, so its depth there is the distance between the
 * two. One test uses a scene instead, to see which Camera FindMainCamera picks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/scene.h"

using namespace platform;

TEST(CameraProjection, VisibleHalfHeightIsDepthTimesTanHalfFov) {
    struct Case {
        float fov, camZ, expectedHalfHeight;
    } cases[] = {
        {90, -10, 10},
        {96, -10, 10 * std::tan(48 * kDegToRad)},
        {160, -10, 10 * std::tan(80 * kDegToRad)},
        {60, -5, 5 * std::tan(30 * kDegToRad)},
    };
    for (const Case& c : cases) {
        // The camera stands off centre at (3, 4) to show that x and y don't enter the half height.
        // At 90 degrees and depth 10 it is 10 * tan(45) = 10 units, so half of the 720 pixels
        // gives 360 / 10 = 36 pixels per unit.
        CameraProjection p({3, 4, c.camZ}, c.fov, 1280, 720);
        EXPECT_NEAR(p.HalfHeight(0), c.expectedHalfHeight, 1e-3f) << c.fov;
        EXPECT_NEAR(p.PixelsPerUnit(0), 360 / c.expectedHalfHeight, 1e-2f) << c.fov;
    }
}

TEST(CameraProjection, MapsWorldPointsAroundTheScreenCentre) {
    CameraProjection p({10, 20, -10}, 90, 1280, 720);  // 36 pixels per unit at z = 0
    EXPECT_EQ(p.WorldToScreen({10, 20, 0}), (Vec2{640, 360}));
    const Vec2 s = p.WorldToScreen({12, 21, 0});
    EXPECT_NEAR(s.x, 640 + 72, 1e-3f);
    EXPECT_NEAR(s.y, 360 - 36, 1e-3f);  // world y up is screen y down
    // A screen point carries no depth; the result is the point on the plane z = 0, which is why
    // the round trip returns 12 and 21.
    const Vec3 back = p.ScreenToWorld(s);
    EXPECT_NEAR(back.x, 12, 1e-4f);
    EXPECT_NEAR(back.y, 21, 1e-4f);
    const WorldRect r = p.VisibleRect();
    EXPECT_NEAR(r.maxY - r.minY, 20, 1e-3f);
    EXPECT_NEAR(r.maxX - r.minX, 20 * 1280.0f / 720, 1e-3f);
}

TEST(CameraProjection, FartherPlanesLookSmallerAndBehindTheCameraIsHidden) {
    CameraProjection p({0, 0, -10}, 90, 1280, 720);
    EXPECT_NEAR(p.PixelsPerUnit(10), p.PixelsPerUnit(0) / 2, 1e-3f);
    EXPECT_TRUE(p.Visible(0));
    // The camera's own plane has depth 0, where the scale would divide by zero, so it counts as
    // hidden like those behind it.
    EXPECT_FALSE(p.Visible(-10));
    EXPECT_FALSE(p.Visible(-12));
}

TEST(CameraProjection, NarrowScreensKeepTheWidthOfTheMinimumAspectAndSeeMoreHeight) {
    constexpr float kWide = 16.0f / 9;
    const CameraProjection reference({0, 0, -10}, 120, 1280, 720, kWide);
    const float width = reference.VisibleRect().maxX - reference.VisibleRect().minX;
    struct Case {
        float w, h;
    } narrow[] = {{960, 720}, {720, 1280}, {600, 700}};
    // At 960x720 the reference width of about 61.6 units needs a height of 46.2, which opens the
    // lens from 120 to about 133 degrees.
    for (const Case& c : narrow) {
        const CameraProjection p({0, 0, -10}, 120, c.w, c.h, kWide);
        const WorldRect r = p.VisibleRect();
        EXPECT_NEAR(r.maxX - r.minX, width, 1e-2f) << c.w << "x" << c.h;
        EXPECT_NEAR((r.maxX - r.minX) / (r.maxY - r.minY), c.w / c.h, 1e-3f);
        EXPECT_GT(p.fieldOfView(), 120);
    }
    // Wider screens and cameras without a minimum keep the vertical field of view.
    EXPECT_EQ(CameraProjection({0, 0, -10}, 120, 2560, 1080, kWide).fieldOfView(), 120);
    EXPECT_EQ(CameraProjection({0, 0, -10}, 120, 720, 1280).fieldOfView(), 120);
}

TEST(CameraProjection, FieldOfViewIsClampedToAUsableRange) {
    EXPECT_EQ(CameraProjection::ClampFieldOfView(0), 1);
    EXPECT_EQ(CameraProjection::ClampFieldOfView(-40), 1);
    EXPECT_EQ(CameraProjection::ClampFieldOfView(180), 179);
    EXPECT_EQ(CameraProjection::ClampFieldOfView(1000), 179);
    EXPECT_EQ(CameraProjection::ClampFieldOfView(120), 120);
    // Half of 180 degrees is 90, where the tangent has no finite value; the scale must still come
    // out finite.
    EXPECT_TRUE(std::isfinite(CameraProjection({0, 0, -10}, 180, 1280, 720).PixelsPerUnit()));
}

TEST(CameraProjection, MainCameraIsFoundByTagThenByName) {
    Scene scene;
    auto& named = scene.CreateObject("Main Camera");
    auto& byName = named.AddComponent<Camera>();
    EXPECT_EQ(FindMainCamera(scene), &byName);
    auto& tagged = scene.CreateObject("Other");
    tagged.SetTag("MainCamera");
    auto& byTag = tagged.AddComponent<Camera>();
    EXPECT_EQ(FindMainCamera(scene), &byTag);
    // The tag wins only while its object is active; after that the lookup falls back to the name,
    // and a disabled Camera component doesn't count either.
    tagged.SetActive(false);
    EXPECT_EQ(FindMainCamera(scene), &byName);
    byName.SetEnabled(false);
    EXPECT_EQ(FindMainCamera(scene), nullptr);
}

// Projections made one after another, differing in one input each, see each with its own lens.
TEST(CameraProjection, EachProjectionWorksOutItsOwnLens) {
    struct Inputs {
        float fov, w, h, minAspect;
    };
    const float wide = 16.0f / 9;
    const std::pair<Inputs, Inputs> pairs[] = {
        {{60, 1280, 720, wide}, {70, 1280, 720, wide}},   // field of view
        {{60, 720, 1280, wide}, {60, 1280, 720, wide}},   // screen
        {{60, 720, 1280, wide}, {60, 720, 1280, 0}},      // minimum aspect
    };
    for (const auto& [a, b] : pairs) {
        const auto make = [](const Inputs& i) { return CameraProjection({0, 0, -10}, i.fov, i.w, i.h, i.minAspect); };
        const float first = make(a).fieldOfView();
        const float other = make(b).fieldOfView();
        EXPECT_NE(first, other) << a.fov << " " << a.w << " " << a.minAspect;
        // Asked again after b, so a lens remembered from b without comparing the differing input
        // would show here.
        EXPECT_EQ(make(a).fieldOfView(), first);
    }
}
