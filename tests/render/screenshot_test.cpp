/*
 * Plays the game without a window, saves pictures of its screens and then reads the files back to
 * check them. One scene is driven through menu, run, pause and game over in that order, each stage
 * starting from the state the previous one left. During the run, picture pairs with and without
 * one element show that it is drawn where the layout and camera say. The final checks look at size
 * and colour variety rather than exact pixels. A second, short test covers unknown sprite names
 * and a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <functional>
#include <map>

#include "app/art/character_art.h"
#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/frontend.h"
#include "flow/game_manager.h"
#include "player/player.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/loop/drivers.h"
#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/render/sprite_art.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/sdl/ui_layout.h"
#include "platform/ui/ui_components.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"
#include "tests/render/shot_game.h"

using namespace platform;

namespace {

// What the final checks need of a picture: its size and how often each coarse colour was sampled.
struct Frame {
    int width, height;
    std::map<std::uint32_t, int> colours;
};

// A PNG as 32-bit ARGB pixels; null when it cannot be read. The caller frees it.
SDL_Surface* LoadArgb(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    // The conversion makes a new surface, so the loaded one is freed here and the caller owns just
    // the result.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

// Samples every eighth pixel both ways, 160 x 90 points of a 1280x720 picture. The mask drops
// alpha and the low four bits of each channel, so 0x123456 and 0x1F3A51 both count as 0x103050 and
// slight shading does not pass for variety. An unreadable file gives size 0 x 0, which fails the
// size checks.
Frame Read(const std::string& path) {
    SDL_Surface* argb = LoadArgb(path);
    if (!argb) return {0, 0, {}};
    Frame f{argb->w, argb->h, {}};
    for (int y = 0; y < argb->h; y += 8)
        for (int x = 0; x < argb->w; x += 8)
            ++f.colours[static_cast<const std::uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xF0F0F0];
    SDL_FreeSurface(argb);
    return f;
}

}  // namespace

// Plays the real scene and takes pictures of the menu, a run, the pause panel and the game-over
// screen (the README shows them).
TEST(Screenshot, RendersTheGameScreensHeadlessToPngs) {
    // Has to come before the scene is built: it points the game at an emptied data folder and
    // resets the save state, so results of earlier runs do not leak in.
    const std::filesystem::path dir = render_shots::ShotFolder("data");
    Scene scene(7);
    ASSERT_TRUE(render_shots::BuildDressedGame(scene));
    FrameLoop loop(scene);
    HeadlessDriver driver(loop);
    skyswing::FrontendOptions options;
    std::string error;
    std::vector<std::string> shots;
    // A path is recorded after its picture was saved, so the end of the list is the latest
    // picture; changedWithout relies on that.
    auto shoot = [&](const char* name) {
        const std::string path = (dir / name).string();
        ASSERT_TRUE(skyswing::SaveScreenshot(scene, loop.accumulator().Alpha(), path, options, error)) << error;
        shots.push_back(path);
    };

    driver.RunFor(1.5);
    shoot("menu.png");
    auto& autoplay = scene.CreateObject("Autoplay");
    autoplay.AddComponent<skyswing::Autoplayer>();
    // The run picture shows the runner on the rope, some way into a run.
    const auto* runner = scene.FindObjectOfType<skyswing::Player>();
    // Time at which the present run began, or -1 while there is none. A death resets it, so the
    // eight seconds below must belong to one unbroken run.
    double runSince = -1;
    // At most 7200 frames, two minutes at 60 a second; if the moment never comes, the picture is
    // taken of whatever is there.
    for (int frame = 0; frame < 60 * 120; ++frame) {
        driver.RunFrames(1);
        const bool running = runner->playerAlive && scene.FindObjectOfType<skyswing::GameManager>()->gameStarted;
        if (!running) runSince = -1;
        else if (runSince < 0) runSince = scene.time().time;
        if (running && runner->ropeActive && scene.time().time - runSince > 8) break;
    }
    shoot("run.png");
    {
        // What is drawn where: hiding the runner's sprites, or a HUD text, changes the picture
        // inside the place it should be and hardly anywhere else.
        const Camera* camera = FindMainCamera(scene);
        ASSERT_NE(camera, nullptr);
        // Must match the picture's size and the camera's minimum aspect, or the boxes computed
        // from it would not lie over what was drawn.
        const CameraProjection view(camera->transform().position(), camera->fieldOfView, 1280, 720, camera->minAspect);
        struct Changed {
            int inside = 0, outside = 0;
        };
        // Compares the latest recorded picture with one taken while something is hidden, and
        // counts differing pixels inside and outside the box. No frame runs in between, so the
        // hidden thing is the one change to the scene. The extra picture is dropped from the list
        // again, which leaves the run picture last for the next call and keeps the hidden ones out
        // of the final checks.
        auto changedWithout = [&](const std::function<void(bool)>& show, const Rect& box) {
            show(false);
            shoot("hidden.png");
            show(true);
            SDL_Surface* with = LoadArgb(shots[shots.size() - 2]);
            SDL_Surface* without = LoadArgb(shots.back());
            shots.pop_back();
            Changed c;
            // Freeing a null surface does nothing in SDL. The zero counts returned here then fail
            // the caller's check for changes inside the box.
            if (!with || !without) {
                SDL_FreeSurface(with);
                SDL_FreeSurface(without);
                return c;
            }
            for (int y = 0; y < 720; ++y)
                for (int x = 0; x < 1280; ++x) {
                    // The pitch is a row's length in bytes, padding included; divided by 4 it
                    // steps in 32-bit pixels.
                    const auto a = static_cast<const std::uint32_t*>(with->pixels)[y * with->pitch / 4 + x];
                    const auto b = static_cast<const std::uint32_t*>(without->pixels)[y * without->pitch / 4 + x];
                    if (a == b) continue;
                    const bool in = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
                    ++(in ? c.inside : c.outside);
                }
            SDL_FreeSurface(with);
            SDL_FreeSurface(without);
            return c;
        };

        const Vec2 at = view.WorldToScreen(runner->transform().position());
        // The box reaches 2.5 world units from the runner to each side, converted to pixels at the
        // z = 0 plane's scale.
        const float reach = view.PixelsPerUnit() * 2.5f;
        auto sprites = runner->gameObject().GetComponentsInChildren<SpriteRenderer>();
        const Changed figure = changedWithout(
            [&](bool on) {
                for (auto* sprite : sprites) sprite->SetEnabled(on);
            },
            Rect{at.x - reach, at.y - reach, 2 * reach, 2 * reach});
        EXPECT_GT(figure.inside, 200) << "the runner's pixels are not near (" << at.x << ", " << at.y << ")";
        // Some spill is allowed for parts that reach beyond the box: with 400 changed pixels
        // inside, fewer than 100 may lie outside. The HUD texts below get no such allowance.
        EXPECT_LT(figure.outside, figure.inside / 4) << "the runner's sprites changed the picture far from the runner";

        for (const char* name : {"Score", "HUDHighScoreText"}) {
            GameObject* text = scene.Find(name);
            ASSERT_NE(text, nullptr) << name;
            Rect box;
            // The box comes from the layout code, so this ties the computed rectangle to the
            // pixels really drawn.
            ASSERT_TRUE(UiRect(*text, UiScreen{1280, 720}, &view, nullptr, box)) << name;
            const Changed hud = changedWithout([&](bool on) { text->SetActive(on); }, box);
            EXPECT_GT(hud.inside, 50) << name << " is not drawn in its place";
            EXPECT_EQ(hud.outside, 0) << name << " changed the picture outside its place";
        }
    }
    auto* manager = scene.FindObjectOfType<skyswing::GameManager>();
    manager->Pause();
    driver.RunFrames(30);
    shoot("pause.png");
    // The game must go on again, or the runner could not fall and the wait below would run out.
    manager->Unpause();
    scene.Destroy(autoplay);  // left to itself, the runner soon meets a gap
    // With the autoplayer gone, nothing else here lets go of the button, so a press still held is
    // ended by hand.
    if (auto* hold = scene.Find("HoldButton")) hold->GetComponent<UIButton>()->onPointerUp();
    // The restart button's appearance marks the game-over screen; the limit is ten minutes of
    // frames, so a runner that never falls fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 600 && !scene.Find("RestartButton"); ++frame) driver.RunFrames(1);
    ASSERT_NE(scene.Find("RestartButton"), nullptr)
        << "the runner never fell; it is at x " << scene.FindWithTag("Player")->transform().position().x << " y "
        << scene.FindWithTag("Player")->transform().position().y;
    driver.RunFrames(20);  // the overlay fades in
    shoot("game_over.png");
    scene.Quit();

    // Works from the saved files alone, so it can follow the scene's shutdown.
    for (const std::string& path : shots) {
        const Frame f = Read(path);
        EXPECT_EQ(f.width, 1280) << path;
        EXPECT_EQ(f.height, 720) << path;
        // A drawn city, not a cleared screen.
        EXPECT_GT(f.colours.size(), 40u) << path;
    }
}

TEST(Screenshot, UnknownSpritesDrawThePlaceholderAndAnUnwritablePathIsAnError) {
    skyswing::InstallGameArt();
    EXPECT_FALSE(SpriteArt::Has("no/such/sprite"));
    // An unknown name still yields a usable sprite; comparing pixels shows that it is the
    // placeholder and not some other picture.
    const auto placeholder = SpriteArt::Get("no/such/sprite");
    EXPECT_EQ(placeholder->pixels(), SpriteArt::Placeholder().pixels());
    EXPECT_TRUE(SpriteArt::Has("char/Head/Pineapple"));
    EXPECT_TRUE(SpriteArt::Has("icon/Zolo"));
    EXPECT_FALSE(SpriteArt::Has("char/Head/gold"));  // labels match with exact case

    Scene scene;
    std::string error;
    // An empty scene will do, since the save is expected to fail; the message must name the path
    // so that the user can tell which file was meant.
    EXPECT_FALSE(skyswing::SaveScreenshot(scene, 0, "/nonexistent-dir/x.png", {}, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}
