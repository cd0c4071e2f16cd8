#include <gtest/gtest.h>

#include "enemies/debris.h"
#include "flow/game_settings.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "tests/support/isolated_test.h"
#include "world/parallax_scrolling.h"

namespace gameplay {
namespace {

using skyswing::GameSettings;

struct Motion {
    float flashSize;  // the kill flash's size a tenth of a second in
    float layerMove;  // how far a half-following backdrop layer moves when the camera moves 10
};

Motion Measure(bool reducedMotion) {
    GameSettings s;
    s.reducedMotion = reducedMotion;
    GameSettings::Apply(s);
    platform::Scene scene;
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    auto& flash = scene.CreateObject("Flash");
    auto& look = flash.AddComponent<platform::SpriteRenderer>();
    flash.AddComponent<skyswing::FlashBurst>();
    auto& layer = scene.CreateObject("Layer");
    layer.AddComponent<skyswing::ParallaxScrolling>()._parallaxMultiplier = {0.5f, 0.5f};
    scene.Load();
    platform::FrameLoop loop(scene);
    platform::HeadlessDriver driver(loop);
    driver.RunFrames(6);
    camera.transform().SetPosition({10, 0, 0});
    driver.RunFrames(1);
    return {look.size.x, layer.transform().position().x};
}

class ReducedMotionTest : public IsolatedTest {};

}  // namespace

TEST_F(ReducedMotionTest, CalmsTheKillFlashAndTheParallax) {
    const Motion normal = Measure(false);
    const Motion calm = Measure(true);
    EXPECT_GT(normal.flashSize, 4);
    EXPECT_FLOAT_EQ(calm.flashSize, 2);  // it fades where it starts, without swelling
    EXPECT_FLOAT_EQ(normal.layerMove, 5);
    EXPECT_FLOAT_EQ(calm.layerMove, 7.5f);  // closer to the camera's own movement
}

}  // namespace gameplay
