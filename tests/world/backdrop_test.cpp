// The backdrop's layers, building draws, bobbing decorations and looks along a run.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/random.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/backdrop_sprite.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "tests/support/game_fixture.h"
#include "world/background_selector.h"
#include "world/bobbing_height.h"
#include "world/parallax_scrolling.h"
#include "world/skyline_looks.h"

namespace {

using platform::Vec3;
using skyswing::ParallaxScrolling;

// A camera and one layer 10 x 5 units, driven by the real frame loop.
struct LayerRig {
    // The scene comes first because the references and the loop below are built from it, and it is
    // destroyed after them.
    platform::Scene scene;
    platform::GameObject& camera = scene.CreateObject("Main Camera");
    platform::GameObject& layer = scene.CreateObject("Layer");
    ParallaxScrolling& parallax = layer.AddComponent<ParallaxScrolling>();
    platform::FrameLoop loop{scene};

    LayerRig(platform::Vec2 multiplier, Vec3 layerAt = {0, 0, 2}) {
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>();
        layer.AddComponent<platform::SpriteRenderer>().size = {10, 5};
        layer.transform().SetPosition(layerAt);
        parallax._parallaxMultiplier = multiplier;
        parallax.infiniteHorizontal = parallax.infiniteVertical = true;
        scene.Load();
    }
    // Moves the camera by an offset, runs one frame so that the layer's late update sees the move,
    // and returns where the layer ended up.
    Vec3 MoveCamera(Vec3 by) {
        camera.transform().SetPosition(camera.transform().position() + by);
        loop.RunFrame(1.0 / 60);
        return layer.transform().position();
    }
};

TEST(Parallax, ALayerWaitsForItsCameraSetUp) {
    LayerRig rig({0.5f, 0.5f});
    rig.camera.transform().SetPosition({3, 3, 0});
    // Called directly, before any frame has run, so no camera has been taken yet and the layer
    // must not move.
    rig.parallax.LateUpdate();
    EXPECT_FALSE(rig.parallax.cameraInitialised);
    EXPECT_EQ(rig.layer.transform().position(), (Vec3{0, 0, 2}));
    // The first frame measures the sprite and schedules the set-up, which comes on a later frame
    // and takes the camera where it then is.
    EXPECT_EQ(rig.MoveCamera({1, 1, 0}), (Vec3{0, 0, 2}));
    EXPECT_FALSE(rig.parallax.cameraInitialised);
    // A frame without movement lets the scheduled set-up run with the camera at (4, 4), the
    // baseline for the next move.
    rig.MoveCamera({0, 0, 0});
    EXPECT_TRUE(rig.parallax.cameraInitialised);
    EXPECT_FLOAT_EQ(rig.parallax.textureUnitSizeX, 10);
    EXPECT_FLOAT_EQ(rig.parallax.textureUnitSizeY, 5);
    EXPECT_EQ(rig.layer.transform().position(), (Vec3{0, 0, 2}));
    // The camera goes from (4, 4) to (6, 3), so the layer moves by 2 * 0.5 and -1 * 0.5. The gaps
    // of 5 and 3.5 stay under the 10 by 5 texture, so nothing wraps.
    EXPECT_EQ(rig.MoveCamera({2, -1, 0}), (Vec3{1, -0.5f, 2})) << "half the camera's movement, depth kept";
}

TEST(Parallax, FollowingLayerNeverWrapsAndFixedLayerJumpsAWidthAway) {
    LayerRig follows({1, 1}, {-3, -3, 2});
    // Two still frames: the first starts the component, the second completes the camera set-up.
    // Camera movement before that is not followed.
    follows.MoveCamera({0, 0, 0});
    follows.MoveCamera({0, 0, 0});
    // The camera travels 45 by 21 units, several textures each way, while the gap stays at 3,
    // under both sizes. The tolerances below allow for rounding summed over the 30 frames.
    for (int i = 0; i < 30; ++i) follows.MoveCamera({1.5f, 0.7f, 0});
    EXPECT_NEAR(follows.layer.transform().position().x - follows.camera.transform().position().x, -3, 1e-3);
    EXPECT_NEAR(follows.layer.transform().position().y - follows.camera.transform().position().y, -3, 1e-3);
    EXPECT_FLOAT_EQ(follows.layer.transform().position().z, 2) << "no wrap, so the depth stays";

    LayerRig fixed({0, 0});
    fixed.MoveCamera({0, 0, 0});
    fixed.MoveCamera({0, 0, 0});
    EXPECT_EQ(fixed.MoveCamera({9.5f, 0, 0}), (Vec3{0, 0, 2})) << "not yet a width away";
    // 10.5 from the layer: it jumps to the camera plus the remainder, at depth 0.
    const Vec3 jumped = fixed.MoveCamera({1, 0, 0});
    EXPECT_NEAR(jumped.x, 10.5f + 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(jumped.y, 0);
    EXPECT_FLOAT_EQ(jumped.z, 0);
    // Vertically the texture is 5 tall, and the vertical wrap reads the horizontal one's result.
    const Vec3 up = fixed.MoveCamera({0, 6, 0});
    // The camera is at (10.5, 6) and the layer at (11, 0). The gap of 0.5 across leaves x alone,
    // while the 6 upwards exceeds 5 with a remainder of 1, so y becomes 7.
    EXPECT_NEAR(up.y, 6 + 1, 1e-4);
}

class Selector : public gameplay::IsolatedTest {};

TEST_F(Selector, DrawsEachRowShortOfItsLastSprite) {
    platform::Scene scene(7);
    auto& o = scene.CreateObject("Background");
    auto& selector = o.AddComponent<skyswing::randomBackgroundSelector>();
    auto& far = scene.CreateObject("Far").AddComponent<platform::SpriteRenderer>();
    auto& middle = scene.CreateObject("Middle").AddComponent<platform::SpriteRenderer>();
    auto& close = scene.CreateObject("Close").AddComponent<platform::SpriteRenderer>();
    selector.sRFar = &far, selector.sRMiddle = &middle, selector.sRClose = &close;
    // Lists of one, two and four sprites: the first two lengths leave only index 0 to draw, the
    // last leaves 0 to 2.
    selector.buildingsFar = {"f0"};
    selector.buildingsMiddle = {"m0", "m1"};
    selector.buildingsClose = {"c0", "c1", "c2", "c3"};
    scene.Load();
    std::set<std::string> closeShown;
    // Sixty draws make it all but certain that each of the three reachable close sprites turns up,
    // so the final set check covers both the reach and the limit.
    for (int i = 0; i < 60; ++i) {
        selector.Reset();
        EXPECT_EQ(far.sprite, "f0");
        EXPECT_EQ(middle.sprite, "m0");
        closeShown.insert(close.sprite);
    }
    EXPECT_EQ(closeShown, (std::set<std::string>{"c0", "c1", "c2"}));
}

TEST(Bobbing, StandsStillUnlessAtNormalSpeedWhileItsCurveTimeFollowsScaledTime) {
    platform::Scene scene;
    auto& o = scene.CreateObject("Blimp");
    auto& bob = o.AddComponent<skyswing::BobbingHeight>();
    // Equal keys with flat tangents make the curve 0.1 everywhere, so the rise per frame does not
    // depend on the random start time.
    bob.myCurve = platform::Curve({{0, 0.1f, 0, 0}, {10, 0.1f, 0, 0}});
    platform::FrameLoop loop(scene);
    scene.Load();
    loop.RunFrame(0.1);
    EXPECT_GE(bob.rand, 0);
    EXPECT_LE(bob.rand, 4);
    EXPECT_EQ(bob.rand, std::floor(bob.rand));
    struct Case {
        float timeScale, curveAdvance, rise;
    };
    // Each case is one frame of 0.1 seconds. At half scale the curve time gains 0.05 while the
    // height stays; at full scale both gain 0.1, one in seconds, the other from the curve's value.
    for (const Case& c : {Case{0.5f, 0.05f, 0}, Case{0, 0, 0}, Case{1, 0.1f, 0.1f}}) {
        scene.time().timeScale = c.timeScale;
        const float curveTime = bob.curveTime, y = o.transform().position().y;
        loop.RunFrame(0.1);
        EXPECT_NEAR(bob.curveTime - curveTime, c.curveAdvance, 1e-5) << "time scale " << c.timeScale;
        EXPECT_NEAR(o.transform().position().y - y, c.rise, 1e-5) << "time scale " << c.timeScale;
    }
}

// The curve's repeat is fmod's answer to the bit, for time that runs on by frames (scaled, paused,
// a long run) or jumps, over spans that do and do not divide the times evenly.
TEST(Bobbing, TheRepeatIsFmodToTheBit) {
    platform::Random random(5);
    for (float span : {1.2f, 0.6f, 3.0f, 0.1f, 7.3f}) {
        // The count starts at 0 for each span and is then carried through its frames. x may begin
        // several spans in, so the first call has to find the count itself.
        float wraps = 0, x = random.Range(0.0f, 5.0f);
        for (int frame = 0; frame < 200000; ++frame) {
            // Every thousandth frame leaps by up to 50 spans, every seventh stands still as when
            // paused, and the others advance by a sixtieth of a second.
            const float dt = frame % 1000 == 999 ? random.Range(0.0f, 50 * span) : frame % 7 == 0 ? 0.0f : 1.0f / 60;
            x += dt;
            const float r = skyswing::WrapForward(x, span, wraps);
            ASSERT_EQ(r, std::fmod(x, span)) << "span " << span << " at " << x;
        }
    }
    float wraps = 0;
    // One count is carried through the whole list, so each leap meets a stale one. 3.6f lies just
    // under three times 1.2f and leaves almost a whole span, whereas 2.4f and 1.2f leave 0. The
    // negative value takes the plain fmod path and does not touch the count.
    for (float x : {0.0f, 1e7f, 3.6f, 2.4f, 1.2f, -1.0f, 0.5f})
        EXPECT_EQ(skyswing::WrapForward(x, 1.2f, wraps), std::fmod(x, 1.2f)) << "a leap back or down to " << x;
}

class Looks : public gameplay::GameTest {};

TEST_F(Looks, TheCityFadesToItsNextLookAlongARunAndANewRunStartsFromTheFirst) {
    ASSERT_TRUE(Build());
    auto* looks = scene().FindObjectOfType<skyswing::SkylineLooks>();
    ASSERT_NE(looks, nullptr);
    ASSERT_GE(looks->looks.size(), 2u);
    // Reads one backdrop sprite found under the look and takes its alpha for the whole look.
    auto alpha = [&](int look) { return looks->looks[look]->GetComponentInChildren<platform::BackdropSprite>()->color.a; };
    StartRun();
    EXPECT_EQ(looks->shown(), 0);
    EXPECT_FLOAT_EQ(alpha(0), 1);
    EXPECT_FLOAT_EQ(alpha(1), 0) << "see-through until its turn";
    gm->playerDistanceScore = looks->distancePerLook + 10;
    // Enough to start the fade, but it must be shorter than `fadeSeconds` for the half-faded
    // checks to hold.
    Frames(2);
    EXPECT_GT(alpha(1), 0) << "fading in over the first";
    EXPECT_LT(alpha(1), 1);
    // Set again so that the wait starts from a known distance, whatever the frames in between did
    // to the score.
    gm->playerDistanceScore = looks->distancePerLook + 10;
    Seconds(looks->fadeSeconds + 0.1);
    EXPECT_EQ(looks->shown(), 1);
    EXPECT_FLOAT_EQ(alpha(0), 0);
    EXPECT_FLOAT_EQ(alpha(1), 1);

    gm->playerDistanceScore = 0;  // as a new run starts
    // A single frame has to be enough: the return to the first look is a cut, not a fade.
    Frames(1);
    EXPECT_EQ(looks->shown(), 0);
    EXPECT_FLOAT_EQ(alpha(0), 1);
    EXPECT_FLOAT_EQ(alpha(1), 0);
}

}  // namespace
