// A busy frame of a seeded run (the runner on the rope, the HUD, popups, the full backdrop)
// drawn by the software renderer must look as the recorded one does, so a faster drawing path
// cannot change the picture unnoticed. Set SKYSWING_RECORD_FRAME=1 to record it again after a
// change that is meant to change the picture.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/autoplayer.h"
#include "app/character_rig.h"
#include "app/frontend.h"
#include "flow/game_manager.h"
#include "platform/loop/drivers.h"
#include "platform/scene/scene.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "tests/support/isolated_test.h"

namespace {

struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    [[nodiscard]] std::uint32_t At(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

struct Difference {
    long pixels = 0;       // differing by more than the tolerance in some channel
    double meanError = 0;  // per channel, over the whole picture
};

Difference Compare(const Picture& a, const Picture& b, int tolerance) {
    Difference d;
    double total = 0;
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x) {
            const std::uint32_t p = a.At(x, y), q = b.At(x, y);
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                const int e = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                total += e;
                worst = std::max(worst, e);
            }
            if (worst > tolerance) ++d.pixels;
        }
    d.meanError = total / (3.0 * a.surface->w * a.surface->h);
    return d;
}

class FramePicture : public gameplay::IsolatedTest {};

TEST_F(FramePicture, ABusyRunFrameLooksAsRecorded) {
    platform::Scene scene(11);
    ASSERT_TRUE(skyswing::BuildGameScene(scene, {}));
    skyswing::DressRunner(scene, *scene.FindWithTag("Player"));
    scene.CreateObject("Autoplay").AddComponent<skyswing::Autoplayer>();
    platform::FrameLoop loop(scene);
    platform::HeadlessDriver driver(loop);
    const auto* runner = scene.FindObjectOfType<skyswing::Player>();
    // Some way into the run, on the rope, with points popping up.
    bool found = false;
    for (int frame = 0; frame < 60 * 60 && !found; ++frame) {
        driver.RunFrames(1);
        found = runner->ropeActive && scene.time().time > 12;
    }
    ASSERT_TRUE(found) << "the runner never swung";

    const std::filesystem::path reference =
        std::filesystem::path(SKYSWING_SOURCE_DIR) / "tests/data/frames/run_seed11.png";
    const std::filesystem::path drawn = std::filesystem::path(SKYSWING_BINARY_DIR) / "frame_picture_run_seed11.png";
    std::string error;
    ASSERT_TRUE(skyswing::SaveScreenshot(scene, loop.accumulator().Alpha(), drawn.string(), {}, error)) << error;
    scene.Quit();
    if (const char* record = std::getenv("SKYSWING_RECORD_FRAME"); record && std::string(record) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        std::filesystem::copy_file(drawn, reference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "recorded " << reference;
    }

    const Picture expected(reference.string()), actual(drawn.string());
    ASSERT_NE(expected.surface, nullptr) << "no recorded frame at " << reference;
    ASSERT_NE(actual.surface, nullptr);
    ASSERT_EQ(actual.surface->w, expected.surface->w);
    ASSERT_EQ(actual.surface->h, expected.surface->h);
    // Rounding may move a channel by a step or two, and an edge pixel here and there.
    const Difference d = Compare(actual, expected, 3);
    const long pixels = static_cast<long>(actual.surface->w) * actual.surface->h;
    EXPECT_LT(d.pixels, pixels / 1000) << d.pixels << " pixels differ; compare " << drawn << " with " << reference;
    EXPECT_LT(d.meanError, 0.25) << "compare " << drawn << " with " << reference;
}

}  // namespace
