// Every window shape frames a run the same way: the runner fully on screen and well in from the
// left edge, and neither it nor the anchor it aims at under the HUD.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <sstream>

#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/frontend.h"
#include "flow/game_manager.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "platform/loop/drivers.h"
#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/sdl/ui_layout.h"
#include "platform/ui/ui_components.h"
#include "player/player.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"

using namespace platform;

namespace {

// The runner's drawn figure around its body's centre, in world units, with a little to spare.
constexpr float kFigureLeft = 1.5f, kFigureRight = 1.5f, kFigureBelow = 1.3f, kFigureAbove = 3.2f;
constexpr float kReticleHalf = 1.2f;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect ScreenBox(const CameraProjection& cam, Vec2 centre, float left, float right, float below, float above) {
    const Vec2 tl = cam.WorldToScreen({centre.x - left, centre.y + above, 0});
    const Vec2 br = cam.WorldToScreen({centre.x + right, centre.y - below, 0});
    return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

// What is wrong with the frame on a `w` x `h` screen; empty when nothing is.
std::string FrameFaults(Scene& scene, float w, float h) {
    const auto* camera = FindMainCamera(scene);
    const auto* player = scene.FindObjectOfType<skyswing::Player>();
    const CameraProjection cam(camera->transform().position(), camera->fieldOfView, w, h, camera->minAspect);
    const Vec2 runner = player->transform().position().XY();
    const Rect body = ScreenBox(cam, runner, kFigureLeft, kFigureRight, kFigureBelow, kFigureAbove);
    std::ostringstream out;
    if (body.x < 0.1f * w || body.y < 0 || body.x + body.w > w || body.y + body.h > h)
        out << "runner at " << body.x << "," << body.y << " size " << body.w << "x" << body.h << "; ";
    Rect anchor{};
    const bool aiming = !skyswing::IsZero(player->target) && player->target.x > runner.x;
    if (aiming) {
        anchor = ScreenBox(cam, player->target, kReticleHalf, kReticleHalf, kReticleHalf, kReticleHalf);
        if (anchor.x < 0 || anchor.y < 0 || anchor.x + anchor.w > w || anchor.y + anchor.h > h)
            out << "anchor off screen at " << anchor.x << "," << anchor.y << "; ";
    }
    for (const UiItem& item : CollectUi(scene, UiScreen{w, h}, &cam, nullptr)) {
        const GameObject& o = item.component->gameObject();
        if (o.GetComponent<WorldAnchor>()) continue;  // labels that ride with the runner
        if (const auto* t = dynamic_cast<const Text*>(item.component); t && t->text.empty()) continue;  // draws nothing
        if (Overlap(item.rect, body)) out << o.name() << " covers the runner; ";
        if (aiming && Overlap(item.rect, anchor)) out << o.name() << " covers the anchor; ";
    }
    return out.str();
}

}  // namespace

TEST(Framing, RunnerAndAnchorStayOnScreenAndClearOfTheHudInEveryWindowShape) {
    const std::filesystem::path dir = std::filesystem::path(SKYSWING_BINARY_DIR) / "framing_shots";
    struct Shape {
        int w, h;
    } shapes[] = {{1280, 720}, {960, 720}, {720, 1280}, {2560, 1080}};
    for (const Shape& shape : shapes) {
        const std::string size = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        SCOPED_TRACE(size);
        std::filesystem::remove_all(dir / size);
        std::filesystem::create_directories(dir / size);
        DataFolder::SetOverride((dir / size).string());
        save::SimpleSave::ResetForTests();
        Log::SetQuiet(true);

        Scene scene(6);
        ASSERT_TRUE(skyswing::BuildGameScene(scene, {}));
        skyswing::DressRunner(scene, *scene.FindWithTag("Player"));
        FindMainCamera(scene)->screenSize = {static_cast<float>(shape.w), static_cast<float>(shape.h)};
        scene.CreateObject("Autoplay").AddComponent<skyswing::Autoplayer>();
        FrameLoop loop(scene);
        HeadlessDriver driver(loop);
        const auto* player = scene.FindObjectOfType<skyswing::Player>();
        const auto* manager = scene.FindObjectOfType<skyswing::GameManager>();
        int checked = 0, faulty = 0;
        std::string firstFault;
        bool shot = false;
        int aliveFrames = 0;
        for (int frame = 0; frame < 60 * 40; ++frame) {
            driver.RunFrames(1);
            // The built-in player restarts from its frame update, after the camera has moved
            // for the frame: judge a run from its second frame on.
            aliveFrames = manager->gameStarted && player->playerAlive ? aliveFrames + 1 : 0;
            if (aliveFrames < 2 || frame % 10 != 0) continue;
            ++checked;
            const std::string fault = FrameFaults(scene, static_cast<float>(shape.w), static_cast<float>(shape.h));
            if (!fault.empty() && ++faulty == 1) firstFault = "at " + std::to_string(scene.time().time) + " s: " + fault;
            if (!shot && ((player->ropeActive && scene.time().time > 4) || scene.time().time > 30)) {
                skyswing::FrontendOptions options;
                options.width = shape.w;
                options.height = shape.h;
                std::string error;
                const std::string path = (dir / ("run_" + size + ".png")).string();
                ASSERT_TRUE(skyswing::SaveScreenshot(scene, loop.accumulator().Alpha(), path, options, error)) << error;
                shot = true;
            }
        }
        EXPECT_GT(checked, 100);
        EXPECT_EQ(faulty, 0) << faulty << " of " << checked << " frames; first " << firstFault;
        EXPECT_TRUE(shot);
        scene.Quit();
        Tasks::WaitIdle();  // as the game does before it quits: no save is left writing at exit
    }
}
