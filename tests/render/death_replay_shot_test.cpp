// The death replay in pictures: four moments of it, drawn by the headless renderer from the
// world's history, composed into one picture (the README shows it).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/frontend.h"
#include "app/key_bindings.h"
#include "flow/death_replay.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/game_object.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"
#include "tests/render/shot_game.h"

namespace {

// The share of the picture's pixels in its top band that are near black.
double DarkShareOfTopBand(SDL_Surface* s) {
    int dark = 0, all = 0;
    for (int y = 0; y < 60; y += 4)
        for (int x = 0; x < s->w; x += 8) {
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
            dark += r < 24 && g < 24 && b < 40;
            ++all;
        }
    return static_cast<double>(dark) / all;
}

}  // namespace

TEST(DeathReplayPictures, FourMomentsOfTheReplayInOnePicture) {
    const std::filesystem::path dir = render_shots::ShotFolder("replay_data");
    platform::Scene scene(7);
    ASSERT_TRUE(render_shots::BuildDressedGame(scene));
    auto* replay = scene.FindObjectOfType<skyswing::DeathReplay>(true);
    ASSERT_NE(replay, nullptr);
    platform::FrameLoop loop(scene);
    // Frames are kept as a window keeps them, without drawing them.
    loop.SetRenderHook([replay](float alpha) { replay->BeforeDraw(alpha); });
    skyswing::FrontendOptions options;
    options.worldToDraw = [replay](float alpha) { return replay->BeforeDraw(alpha); };

    // The built-in player's first run, until its death; then its hands leave the controls.
    auto& autoplay = scene.CreateObject("Autoplay").AddComponent<skyswing::Autoplayer>();
    for (int i = 0; i < 60 * 180 && !scene.Find("ReplayButton"); ++i) loop.RunFrame(1.0 / 60);
    ASSERT_TRUE(scene.Find("ReplayButton")) << "no death within three minutes";
    autoplay.SetEnabled(false);
    skyswing::HandleGameKey(scene, "R");
    ASSERT_TRUE(replay->playing());

    // At the start, a third and two thirds in, and the death itself.
    std::vector<SDL_Surface*> shots;
    std::string error;
    for (const double at : {0.05, 0.36, 0.68, 1.0}) {
        while (replay->ShownTime() < replay->deathTime() - replay->seconds * (1 - at) - 1e-9) loop.RunFrame(1.0 / 60);
        const std::string path = (dir / ("replay_" + std::to_string(shots.size()) + ".png")).string();
        ASSERT_TRUE(skyswing::SaveScreenshot(scene, loop.accumulator().Alpha(), path, options, error)) << error;
        SDL_Surface* shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
        shots.push_back(SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_FreeSurface(shot);
        EXPECT_GT(DarkShareOfTopBand(shots.back()), 0.6) << "the replay's band along the top";
    }
    // The moments differ: the world moved between them.
    for (std::size_t i = 1; i < shots.size(); ++i) {
        long differing = 0;
        for (int y = 100; y < 620; y += 4)
            for (int x = 0; x < 1280; x += 4)
                differing += static_cast<const Uint32*>(shots[i]->pixels)[y * shots[i]->pitch / 4 + x] !=
                             static_cast<const Uint32*>(shots[i - 1]->pixels)[y * shots[i - 1]->pitch / 4 + x];
        EXPECT_GT(differing, 1000) << "moment " << i;
    }

    SDL_Surface* grid = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SDL_Rect to{static_cast<int>(i % 2) * 640, static_cast<int>(i / 2) * 360, 640, 360};
        SDL_BlitScaled(shots[i], nullptr, grid, &to);
        SDL_FreeSurface(shots[i]);
    }
    EXPECT_EQ(IMG_SavePNG(grid, (dir / "death_replay.png").string().c_str()), 0);
    SDL_FreeSurface(grid);
    scene.Quit();
    save::SimpleSave::ResetForTests();
    platform::DataFolder::SetOverride("");
}
