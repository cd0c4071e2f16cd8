// Pictures of the shop with a bought outfit worn, and of the next run in it (the README shows
// them): the scripted shop visit buys with coins the autoplayer earned.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/frontend.h"
#include "app/shop_demo.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/loop/drivers.h"
#include "platform/scene/scene.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"

using namespace platform;

TEST(Screenshot, ShopWithABoughtOutfitAndTheRunWearingIt) {
    const std::filesystem::path dir = std::filesystem::path(SKYSWING_BINARY_DIR) / "render_shots";
    std::filesystem::remove_all(dir / "shop_data");
    std::filesystem::create_directories(dir / "shop_data");
    DataFolder::SetOverride((dir / "shop_data").string());
    save::SimpleSave::ResetForTests();
    Preferences::Reload();
    Log::SetQuiet(true);

    Scene scene(3);
    ASSERT_TRUE(skyswing::BuildGameScene(scene, {}));
    skyswing::DressRunner(scene, *scene.FindWithTag("Player"));
    auto& session = scene.CreateObject("Session");
    session.AddComponent<skyswing::Autoplayer>();
    auto& demo = session.AddComponent<skyswing::ShopDemo>();
    demo.visitWith = 50;  // an outfit that shows from afar
    FrameLoop loop(scene);
    HeadlessDriver driver(loop);
    skyswing::FrontendOptions options;
    std::string error;
    int shots = 0;
    auto shoot = [&](const char* name) {
        EXPECT_TRUE(skyswing::SaveScreenshot(scene, loop.accumulator().Alpha(), (dir / name).string(), options, error))
            << error;
        ++shots;
    };
    bool bought = false, running = false;
    demo.onBought = [&] { bought = true; };
    demo.onNextRun = [&] { running = true; };
    for (int frame = 0; frame < 60 * 600 && !bought; ++frame) driver.RunFrames(1);
    ASSERT_TRUE(bought) << demo.Summary().dump();
    driver.RunFrames(20);  // the popup and the new looks settle
    shoot("shop.png");
    for (int frame = 0; frame < 60 * 30 && !running; ++frame) driver.RunFrames(1);
    ASSERT_TRUE(running) << demo.Summary().dump();
    shoot("run_outfit.png");
    EXPECT_TRUE(demo.Summary()["worn_in_next_run"].get<bool>()) << demo.Summary().dump();
    EXPECT_EQ(shots, 2);
    scene.Quit();
    DataFolder::SetOverride("");
}
