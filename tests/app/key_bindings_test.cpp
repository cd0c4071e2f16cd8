/*
 * Builds the real game scene without a window and checks what key names and a lost window focus do
 * to a run. The handlers pause and resume at once, with no frame in between, while starting a run
 * needs frames from the driver. The pause shows both in the manager's flag and in the scene's time
 * scale, 0 or 1.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/key_bindings.h"
#include "flow/game_manager.h"
#include "flow/game_over.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/loop/drivers.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"

using namespace skyswing;

TEST(KeyBindings, EnterStartsAndEscapePausesAndResumes) {
    const auto dir = std::filesystem::temp_directory_path() / "skyswing-keys-test";
    std::filesystem::remove_all(dir);
    platform::DataFolder::SetOverride(dir.string());
    save::SimpleSave::ResetForTests();
    platform::LogCapture quiet;
    platform::Scene scene(1);
    ASSERT_TRUE(BuildGameScene(scene, {}));
    platform::FrameLoop loop(scene);
    platform::HeadlessDriver driver(loop);
    driver.RunFrames(2);
    auto* gm = scene.FindObjectOfType<GameManager>();

    HandleGameKey(scene, "Escape");  // nothing to pause before a run
    // Sent in the menu too, so the one check below covers both ways to pause.
    HandleFocusLost(scene);
    EXPECT_FALSE(gm->paused);
    HandleGameKey(scene, "Return");
    driver.RunFor(3.2);
    EXPECT_TRUE(gm->gameStarted);
    HandleGameKey(scene, "Escape");
    EXPECT_TRUE(gm->paused);
    EXPECT_EQ(scene.time().timeScale, 0);
    HandleGameKey(scene, "Escape");
    EXPECT_FALSE(gm->paused);
    EXPECT_EQ(scene.time().timeScale, 1);
    // Losing focus pauses; coming back leaves it paused until the player resumes.
    HandleFocusLost(scene);
    EXPECT_TRUE(gm->paused);
    driver.RunFrames(30);
    EXPECT_TRUE(gm->paused);
    // Unlike Escape, a second loss must not toggle the pause off.
    HandleFocusLost(scene);
    EXPECT_TRUE(gm->paused);
    save::SimpleSave::ResetForTests();
    platform::DataFolder::SetOverride("");
    std::filesystem::remove_all(dir);
}
