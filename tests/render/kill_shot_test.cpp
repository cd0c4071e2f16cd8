// The README's picture of a kill: the real scene in a run, a drone in the runner's way, and the
// frame a tenth of a second after it breaks (flash, pieces, popup, the multiplier stepping up).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/frontend.h"
#include "enemies/destruction_tally.h"
#include "flow/game_manager.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/loop/drivers.h"
#include "platform/scene/scene.h"
#include "player/player.h"
#include "save/simple_save.h"
#include "scene/breakables.h"
#include "scene/game_scene.h"
#include "scene/template_store.h"
#include "tests/render/shot_game.h"

using namespace platform;

namespace {

// Frames until `done`, at most `seconds` of them.
template <typename F>
bool RunUntil(HeadlessDriver& driver, F&& done, double seconds) {
    for (long i = 0; i < static_cast<long>(seconds * 60); ++i) {
        if (done()) return true;
        driver.RunFrames(1);
    }
    return done();
}

}  // namespace

TEST(KillShot, DrawsAKillHeadlessToAPng) {
    const std::filesystem::path dir = render_shots::ShotFolder("kill_data");
    Scene scene(3);
    ASSERT_TRUE(render_shots::BuildDressedGame(scene));
    FrameLoop loop(scene);
    HeadlessDriver driver(loop);
    scene.CreateObject("Autoplay").AddComponent<skyswing::Autoplayer>();
    const auto* runner = scene.FindObjectOfType<skyswing::Player>();
    auto* manager = scene.FindObjectOfType<skyswing::GameManager>();
    const auto* tally = skyswing::DestructionTally::In(scene);
    const auto* drone = scene.Find("Templates")->GetComponent<skyswing::TemplateStore>()->Find(skyswing::kDroneTemplateName);
    ASSERT_NE(drone, nullptr);
    // Some way into a run, at speed, then a drone just ahead; the first kill after it is the shot.
    ASSERT_TRUE(RunUntil(driver, [&] { return manager->gameStarted && runner->playerAlive && runner->_velocity > 45 &&
                                             scene.time().time > 12; }, 120));
    const int before = tally->kills;
    const Vec3 at = runner->transform().position() + Vec3(runner->rB->velocity().x, runner->rB->velocity().y, 0) * 0.12f;
    scene.Instantiate(*drone, at, {0, 0, 180});
    ASSERT_TRUE(RunUntil(driver, [&] { return tally->kills > before; }, 2));
    driver.RunFrames(6);
    const std::string path = (dir / "kill.png").string();
    std::string error;
    ASSERT_TRUE(skyswing::SaveScreenshot(scene, loop.accumulator().Alpha(), path, {}, error)) << error;
    scene.Quit();
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    SDL_FreeSurface(s);
}
