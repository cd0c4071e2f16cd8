// The real game, headless: how many times faster than real time the autoplayed game runs, what
// one physics step of the game world costs against a raw Box2D step plus the rope's sweep of
// the same world, and how many heap allocations a physics step and a frame make in
// steady play. Each reports its goal beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/autoplayer.h"
#include "app/frontend.h"
#include "flow/death_replay.h"
#include "bench/allocation_counter.h"
#include "app/character_rig.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/sdl/offscreen_renderer.h"
#include "save/simple_save.h"
#include "scene/game_scene.h"
#include "scene/tuning.h"

namespace {

using Clock = std::chrono::steady_clock;

// The game as the executable builds it, with the autoplayer at the controls.
struct AutoplayedGame {
    std::filesystem::path folder;
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::FrameLoop> loop;
    std::unique_ptr<platform::OffscreenRenderer> renderer;

    explicit AutoplayedGame(std::uint64_t seed)
        : folder(std::filesystem::temp_directory_path() / ("skyswing-game-bench-" + std::to_string(seed))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::DataFolder::SetOverride(folder.string());
        // The save store reads the data folder once: each game here writes into its own.
        save::SimpleSave::ResetForTests();
        platform::Log::SetQuiet(true);
        scene = std::make_unique<platform::Scene>(seed);
        if (!skyswing::BuildGameScene(*scene, {})) std::abort();
        if (auto* runner = scene->Find("Player")) skyswing::DressRunner(*scene, *runner);
        scene->CreateObject("Session").AddComponent<skyswing::Autoplayer>();
        loop = std::make_unique<platform::FrameLoop>(*scene);
    }
    ~AutoplayedGame() {
        scene->Quit();
        loop->SetRenderHook({});
        renderer.reset();
        loop.reset();
        scene.reset();
        platform::Tasks::WaitIdle();  // the save worker may still be writing into the folder
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Seconds(double s) { platform::HeadlessDriver(*loop).RunFor(s); }
    // From now on every frame is drawn by the software renderer, as in a window of that size.
    bool DrawFrames(int width, int height) {
        skyswing::FrontendOptions options;
        options.width = width;
        options.height = height;
        renderer = skyswing::MakeOffscreenRenderer(options);
        if (!renderer->ok()) return false;
        if (auto* camera = platform::FindMainCamera(*scene))
            camera->screenSize = {static_cast<float>(width), static_cast<float>(height)};
        // As in a window: the death replay keeps every drawn frame, and draws from them while it plays.
        auto* replay = scene->FindObjectOfType<skyswing::DeathReplay>(true);
        loop->SetRenderHook([this, replay](float alpha) {
            renderer->Draw(*scene, alpha, replay ? replay->BeforeDraw(alpha) : nullptr);
        });
        return true;
    }
};

void BM_HeadlessAutoplay600s(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) {
        AutoplayedGame game(static_cast<std::uint64_t>(state.range(0)));
        game.scene->time().framesDrawn = false;  // as in a headless run that keeps no picture
        const auto start = Clock::now();
        game.Seconds(600);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        ratio = game.scene->time().time / wall;
    }
    state.counters["x_real_time"] = ratio;
    state.SetLabel("goal >= 2000x real time");
}
BENCHMARK(BM_HeadlessAutoplay600s)->ArgName("seed")->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The sweep as the runner casts it: one ray a degree over its aiming range.
void Sweep(platform::Scene& scene, platform::Vec2 origin) {
    for (int a = skyswing::tuning::kMaxShootAngle; a > skyswing::tuning::kMinShootAngle; --a) {
        const float rad = static_cast<float>(a) * platform::kDegToRad;
        benchmark::DoNotOptimize(
            scene.physics().Raycast(origin, {std::cos(rad), std::sin(rad)}, skyswing::tuning::kRopeRange));
    }
}

// Both on the same world as the autoplayer plays it: between timed steps the game runs a frame.
void BM_GameStepAgainstRawStepAndSweep(benchmark::State& state) {
    AutoplayedGame game(3);
    game.Seconds(20);
    platform::Scene& scene = *game.scene;
    platform::GameObject* runner = scene.Find("Player");
    const float dt = scene.time().fixedDeltaTime;
    double gameTime = 0, rawTime = 0;
    for (auto _ : state) {
        game.loop->RunFrame(1.0 / 60.0);
        const auto t0 = Clock::now();
        scene.RunFixedStep();
        const auto t1 = Clock::now();
        scene.physics().Step(dt);
        scene.physics().DispatchContacts();
        if (runner) Sweep(scene, runner->transform().position().XY());
        const auto t2 = Clock::now();
        gameTime += std::chrono::duration<double>(t1 - t0).count();
        rawTime += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_step_us"] = gameTime / n * 1e6;
    state.counters["raw_and_sweep_us"] = rawTime / n * 1e6;
    state.counters["ratio"] = rawTime > 0 ? gameTime / rawTime : 0;
    state.SetLabel("goal: ratio <= 1.3");
}
BENCHMARK(BM_GameStepAgainstRawStepAndSweep)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// What a stretch of play allocated, told apart by whether objects came or went in it (a section
// spawning, a drone breaking into pieces, a popup, a run starting again) or in the stretch before,
// whose new components start in this one: building objects allocates, steady play between such
// events must not.
struct AllocationTally {
    long count = 0, steady = 0, steadyAllocations = 0, steadyNews = 0, eventAllocations = 0;
    bool added = false;

    template <typename Run>
    void Measure(platform::Scene& scene, Run&& run) {
        const std::uint64_t addedBefore = scene.componentsAdded();
        const std::size_t objects = scene.objects().size();
        const long before = bench::CountedAllocations(), newsBefore = bench::CountedNews();
        {
            bench::CountAllocations counting;
            run();
        }
        const long made = bench::CountedAllocations() - before;
        ++count;
        const bool starting = std::exchange(this->added, scene.componentsAdded() != addedBefore);
        if (!starting && !this->added && scene.objects().size() == objects) {
            ++steady;
            steadyAllocations += made;
            steadyNews += bench::CountedNews() - newsBefore;
            Trace(!bench::TracesEvents());
        } else {
            eventAllocations += made;
            Trace(bench::TracesEvents());  // traces show what steady play allocates, unless asked for events
        }
    }
    static void Trace(bool keep) {
        if (keep) bench::KeepTraces();
        else bench::DropTraces();
    }
    void Report(benchmark::State& state, const std::string& what) const {
        const auto per = [](long n, long d) { return d ? static_cast<double>(n) / static_cast<double>(d) : 0.0; };
        state.counters[what + "_allocs"] = per(steadyAllocations, steady);
        state.counters[what + "_allocs_by_new"] = per(steadyNews, steady);
        state.counters[what + "s_at_events"] = static_cast<double>(count - steady);
        state.counters[what + "_allocs_at_events"] = per(eventAllocations, count - steady);
    }
};

// Counts the heap allocations of frames and of physics steps after warming up, headless or with
// every frame drawn.
void CountSteadyPlay(benchmark::State& state, AutoplayedGame& game) {
    platform::Scene& scene = *game.scene;
    AllocationTally frames, steps;
    for (auto _ : state) frames.Measure(scene, [&] { game.loop->RunFrame(1.0 / 60.0); });
    // Physics steps on their own, as the frame loop runs them.
    for (int i = 0; i < 500; ++i) steps.Measure(scene, [&] { scene.RunFixedStep(); });
    bench::PrintTraces();
    frames.Report(state, "frame");
    steps.Report(state, "step");
    state.SetLabel(bench::CountsMalloc()
                       ? "goal: 0 a step and 0 a frame between events"
                       : "goal: 0 a step and 0 a frame between events (operator new only: malloc is the sanitizer's)");
}

void BM_AllocationsInSteadyPlay(benchmark::State& state) {
    AutoplayedGame game(5);
    game.Seconds(30);
    CountSteadyPlay(state, game);
}
BENCHMARK(BM_AllocationsInSteadyPlay)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same after five minutes of play: the recycled memory of objects that come and go has met
// most of its busiest moments by then, so level events show what they cost in a long session.
void BM_AllocationsInSteadyPlayAfterFiveMinutes(benchmark::State& state) {
    AutoplayedGame game(5);
    game.Seconds(300);
    CountSteadyPlay(state, game);
}
BENCHMARK(BM_AllocationsInSteadyPlayAfterFiveMinutes)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same with the software renderer drawing every 1280x720 frame.
void BM_AllocationsInSteadyPlayDrawn(benchmark::State& state) {
    AutoplayedGame game(5);
    if (!game.DrawFrames(1280, 720)) {
        state.SkipWithError(game.renderer->error().c_str());
        return;
    }
    game.Seconds(30);
    CountSteadyPlay(state, game);
}
BENCHMARK(BM_AllocationsInSteadyPlayDrawn)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
