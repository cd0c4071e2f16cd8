// Looks far off screen are left as they were, and are right again the frame they come into view.
#include <gtest/gtest.h>

#include "platform/loop/frame_loop.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "player/view_bounds.h"
#include "shop/coin_look.h"

namespace {

using platform::Vec2;

// A camera (with or without the view bounds) and one turning coin, driven by the frame loop.
struct CoinScene {
    platform::Scene scene;
    platform::GameObject& camera = scene.CreateObject("Main Camera");
    skyswing::CoinLook* look = nullptr;
    platform::SpriteRenderer* sprite = nullptr;
    platform::FrameLoop loop{scene};

    CoinScene(bool culled, float coinX) {
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -9.5f});
        camera.AddComponent<platform::Camera>();
        if (culled) camera.AddComponent<skyswing::ViewBounds>();
        auto& coin = scene.CreateObject("Coin");
        coin.transform().SetPosition({coinX, 0, 0});
        sprite = &coin.AddComponent<platform::SpriteRenderer>();
        sprite->size = {1.6f, 1.6f};
        look = &coin.AddComponent<skyswing::CoinLook>();
        look->sprite = sprite;
        scene.Load();
    }
};

// Ahead or behind, the coin sleeps until the view reaches it, and then looks as it always would.
TEST(OffScreenLooks, ACoinFarOffScreenIsLeftAndTurnsAsEverOnceTheViewReachesIt) {
    for (float coinX : {400.0f, -400.0f}) {
        CoinScene culled(true, coinX), shown(false, coinX);
        for (int i = 0; i < 20; ++i) {
            culled.loop.RunFrame(1.0 / 60);
            shown.loop.RunFrame(1.0 / 60);
        }
        EXPECT_EQ(culled.sprite->size, (Vec2{1.6f, 1.6f})) << coinX;
        EXPECT_NE(shown.sprite->size, culled.sprite->size) << coinX;
        EXPECT_FALSE(culled.look->enabled()) << coinX;

        culled.camera.transform().SetPosition({coinX, 0, -9.5f});
        culled.loop.RunFrame(1.0 / 60);
        shown.loop.RunFrame(1.0 / 60);
        EXPECT_TRUE(culled.look->enabled()) << coinX;
        EXPECT_EQ(culled.sprite->size, shown.sprite->size) << coinX;
        EXPECT_EQ(culled.sprite->flipX, shown.sprite->flipX) << coinX;
    }
}

TEST(OffScreenLooks, TheViewIsGrownByHalfItsSizeAndTheThingsOwnReach) {
    platform::Scene scene;
    auto& camera = scene.CreateObject("Main Camera");
    auto& bounds = camera.AddComponent<skyswing::ViewBounds>();
    EXPECT_TRUE(bounds.MayShow({1e6f, 0}, 0)) << "without a camera everything may show";

    auto& cam = camera.AddComponent<platform::Camera>();
    cam.fieldOfView = 90;  // at depth 10: 20 units high, 20 * 16 / 9 wide
    cam.screenSize = {1600, 900};
    camera.transform().SetPosition({100, 0, -10});
    const float halfWidth = 10 * 16.0f / 9, grownX = 100 + 2 * halfWidth;
    struct Case {
        Vec2 point;
        float reach;
        bool mayShow;
    };
    for (const Case& c : {Case{{100, 0}, 0, true},
                          {{grownX - 0.5f, 0}, 0, true},
                          {{grownX + 0.5f, 0}, 0, false},
                          {{grownX + 0.5f, 0}, 1, true},
                          {{100, 20 + 0.5f}, 0, false},
                          {{200 - grownX - 0.5f, -19.5f}, 0, false}})
        EXPECT_EQ(bounds.MayShow(c.point, c.reach), c.mayShow) << c.point.x << ", " << c.point.y;

    // A moved or widened view is taken at once.
    camera.transform().SetPosition({300, 0, -10});
    EXPECT_FALSE(bounds.MayShow({100, 0}, 0));
    cam.screenSize = {3200, 900};
    EXPECT_TRUE(bounds.MayShow({300 + 4 * halfWidth - 0.5f, 0}, 0));
}

}  // namespace
