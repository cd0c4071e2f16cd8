#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <map>

#include "app/art/character_art.h"
#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/frontend.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/loop/drivers.h"
#include "platform/physics/collider2d.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_art.h"
#include "platform/scene/scene.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"

using namespace platform;

namespace {

// Gives every collider the look of its tag, as the game's scene does for its geometry.
void DressGeometry(Scene& scene) {
    static const std::map<std::string, int> order{{"PassThrough", 2}, {"Wall", 10}, {"Ground", 12}, {"Floor", 20},
                                                  {"Roof", 22},       {"Glass", 24}};
    for (const auto& o : scene.objects()) {
        auto it = order.find(o->tag());
        if (it == order.end() || o->GetComponent<ShapeRenderer>()) continue;
        auto* box = o->GetComponent<BoxCollider2D>();
        auto* poly = o->GetComponent<PolygonCollider2D>();
        if (!box && !poly) continue;
        auto& shape = o->AddComponent<ShapeRenderer>();
        shape.style = o->tag();
        shape.sortingOrder = it->second;
        if (box) shape.size = box->size;
        if (poly) shape.points = poly->points;
    }
}

struct Frame {
    int width, height;
    std::map<std::uint32_t, int> colours;
};

Frame Read(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {0, 0, {}};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    Frame f{argb->w, argb->h, {}};
    for (int y = 0; y < argb->h; y += 8)
        for (int x = 0; x < argb->w; x += 8)
            ++f.colours[static_cast<const std::uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xF0F0F0];
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return f;
}

}  // namespace

// Plays the real scene for a while and takes pictures of the menu and of the run, to look at.
TEST(Screenshot, RendersTheGameSceneHeadlessToAPng) {
    const std::filesystem::path dir = std::filesystem::path(SKYSWING_BINARY_DIR) / "render_shots";
    std::filesystem::create_directories(dir / "data");
    DataFolder::SetOverride((dir / "data").string());
    save::SimpleSave::ResetForTests();
    Log::SetQuiet(true);

    Scene scene(7);
    ASSERT_TRUE(skyswing::BuildGameScene(scene, {}));
    skyswing::BuildCharacterParts(*scene.FindWithTag("Player"), skyswing::MakeCharacterSpriteLibrary());
    scene.CreateObject("Autoplay").AddComponent<skyswing::Autoplayer>();
    FrameLoop loop(scene);
    HeadlessDriver driver(loop);
    skyswing::FrontendOptions options;
    std::string error;

    driver.RunFor(0.5, [&] { DressGeometry(scene); });
    const std::string menu = (dir / "menu.png").string();
    ASSERT_TRUE(skyswing::SaveScreenshot(scene, loop.accumulator().Alpha(), menu, options, error)) << error;

    driver.RunFor(9, [&] { DressGeometry(scene); });
    const std::string run = (dir / "run.png").string();
    ASSERT_TRUE(skyswing::SaveScreenshot(scene, loop.accumulator().Alpha(), run, options, error)) << error;
    scene.Quit();

    for (const std::string& path : {menu, run}) {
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
    const auto placeholder = SpriteArt::Get("no/such/sprite");
    EXPECT_EQ(placeholder->pixels(), SpriteArt::Placeholder().pixels());
    EXPECT_TRUE(SpriteArt::Has("char/Head/Pineapple"));
    EXPECT_TRUE(SpriteArt::Has("icon/Zolo"));
    EXPECT_FALSE(SpriteArt::Has("char/Head/gold"));  // labels match with exact case

    Scene scene;
    std::string error;
    EXPECT_FALSE(skyswing::SaveScreenshot(scene, 0, "/nonexistent-dir/x.png", {}, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}
