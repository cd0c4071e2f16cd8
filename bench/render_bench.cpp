// One rendered frame of a busy scene with the software renderer at 1280x720: a full section of
// geometry in every style, the character with its fourteen parts, the rope and the HUD labels,
// in front of the game's backdrop.
// Set SKYSWING_BENCH_PNG to a path to also save the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/art/character_art.h"
#include "app/character_rig.h"
#include "app/frontend.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/offscreen_renderer.h"
#include "scene/backdrop_builder.h"
#include "scene/ui_kit.h"
#include "world/background_selector.h"

using namespace platform;

namespace {

// A still picture built wholly in the constructor. No frame loop ever runs it, so the pose, the
// rope's ends, the ring's fill and the texts are set by hand and stay the same from draw to draw.
struct BusyScene {
    Scene scene;

    BusyScene() {
        auto& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({20, 14, -10});
        camera.AddComponent<Camera>().fieldOfView = 130;
        const char* styles[] = {"Floor", "Wall", "Roof", "Glass", "PassThrough", "Anchor", "SectionSpawner"};
        // Three rows of fourteen columns. For i = 17 the column is 3 and the row 1, giving x = -30
        // + 3 * 8 = -6 and y = 4 + 10 = 14. Fourteen is twice the seven styles, so a column has
        // the same style in all three rows, and each style appears six times.
        for (int i = 0; i < 42; ++i) {
            auto& o = scene.CreateObject("shape");
            const float x = -30 + static_cast<float>(i % 14) * 8, y = 4 + static_cast<float>(i / 14) * 10;
            o.transform().SetPosition({x, y, 0});
            auto& s = o.AddComponent<ShapeRenderer>();
            s.style = styles[i % 7];
            s.size = s.style == "Wall" ? Vec2{7, 9} : Vec2{7, 1.2f};
            // Nine shapes (i = 0, 5, ... 40) get a five-point outline. As 5 and 7 share no factor,
            // these nine reach all seven styles.
            if (i % 5 == 0) s.points = {{-3, -2}, {3, -2}, {4, 1}, {0, 3}, {-4, 1}};
            // Orders run from 10 to 16, one for each style.
            s.sortingOrder = 10 + i % 7;
        }
        auto& street = scene.CreateObject("Street");
        street.transform().SetPosition({20, -1, 0});
        auto& ground = street.AddComponent<ShapeRenderer>();
        ground.style = "Ground";
        ground.size = {600, 2};

        auto& player = scene.CreateObject("Player");
        player.SetTag("Player");
        player.transform().SetPosition({14, 16, 0});
        skyswing::BuildCharacterParts(player, skyswing::MakeCharacterSpriteLibrary());
        // BuildCharacterParts has to come first: the rig fetched here is its work, as nothing else
        // in this scene adds one.
        player.GetComponent<skyswing::CharacterRig>()->Apply(skyswing::PoseFor("Swing", 0.3f));

        auto& rope = scene.CreateObject("Rope");
        rope.transform().SetPosition({24, 28, 0});
        auto& line = rope.AddComponent<LineRenderer>();
        // The far end repeats the Rope object's own position, so it meets the reticle on that
        // object; the near end lies just above the player's (14, 16). Move either object and these
        // points must follow.
        line.points = {{14.2f, 16.7f, 0}, {24, 28, 0}};
        line.width = 0.22f;
        line.color = skyswing::ui::kBlue;
        auto& reticle = rope.AddComponent<SpriteRenderer>();
        reticle.sprite = "reticle/swinging";
        reticle.size = {2.4f, 2.4f};
        reticle.sortingOrder = 45;

        auto& canvas = skyswing::ui::FullScreen(scene, nullptr, "CNV_UI");
        skyswing::ui::Stacked(scene, &canvas, "score", {{0.5f, 0}, {0, 20}, {400, 90}}, 64, {"White", "Blue", "Pink"},
                              "12345");
        auto& mult = skyswing::ui::Panel(scene, &canvas, "Multiplier", {{0, 0}, {30, 24}, {130, 130}});
        skyswing::ui::AddImage(mult, "ui/x3", skyswing::ui::kWhite, 5);
        auto& ring = skyswing::ui::AddImage(skyswing::ui::Panel(scene, &mult, "Ring", {{0.5f, 0.5f}, {}, {150, 150}}),
                                            "ui/ring", skyswing::ui::kPink, 6);
        ring.fill = ImageFill::Radial360;
        // A fifth of the full turn, 72 degrees, so the ring is drawn partly filled.
        ring.fillAmount = 0.2f;
        skyswing::ui::Stacked(scene, &mult, "multiplierText", {{0.5f, 0.5f}, {}, {130, 130}}, 46,
                              {"White", "Blue", "Pink", "Purple"}, "3x", 12);
        skyswing::ui::Stacked(scene, &canvas, "swing", {{0.3f, 0.3f}, {}, {200, 70}}, 48,
                              {"White", "Pink", "Green", "Purple"}, "+40", 30);
        auto& hold = skyswing::ui::Panel(scene, &canvas, "HoldButton", {{1, 1}, {-40, -40}, {170, 170}});
        skyswing::ui::AddImage(hold, "ui/hold", {1, 1, 1, 0.85f}, 25);
        auto& background = scene.CreateObject("Background");
        background.AddComponent<skyswing::randomBackgroundSelector>();
        skyswing::BuildBackdrop(scene, background, nullptr, nullptr);
        // With no loop to do it, loading and starting are called by hand, after every object
        // exists.
        scene.Load();
        scene.RunStarts();  // the buildings are chosen and one look shows
    }
};

// Times drawing alone: the scene, the renderer and a first draw are made before the loop, and
// nothing in the scene is stepped between draws.
void BM_RenderBusyFrame(benchmark::State& state) {
    skyswing::InstallGameArt();
    BusyScene busy;
    RenderSettings settings;
    settings.fontPath = skyswing::ResolveFontPath({});
    settings.lineSprite = "rope";
    settings.lineSpriteWidthScale = 3.5f;
    OffscreenRenderer renderer(1280, 720, settings);
    if (!renderer.ok()) {
        // The benchmark library accepts a return before the timed loop only once the run is marked
        // as skipped.
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    renderer.Draw(busy.scene, 0.5f);  // paints and uploads the art once
    // Saves the untimed first draw, so writing the file costs the result nothing. If saving fails,
    // the loop below makes no iterations and the error is reported instead.
    if (const char* png = std::getenv("SKYSWING_BENCH_PNG")) {
        std::string error;
        if (!renderer.SavePng(png, error)) state.SkipWithError(error.c_str());
    }
    for (auto _ : state) {
        renderer.Draw(busy.scene, 0.5f);
        benchmark::DoNotOptimize(renderer.surface()->pixels);
    }
    // Plain counters: the renderer's figures are shown as they stand after the last draw, not
    // divided by iterations or time.
    state.counters["draw_calls"] = renderer.renderer().stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.renderer().stats().triangles);
    state.counters["backdrop_copies"] = renderer.renderer().stats().backdropCopies;
    state.SetLabel("goal <= 4 ms");
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
