// What the death replay costs a drawn frame: keeping one frame of the real game's world in the
// history (every frame while alive), and setting the stand-ins for one moment (every frame of a
// replay). Counters: the items a frame holds and the heap allocations of a kept frame.
#include <benchmark/benchmark.h>

#include "app/autoplayer.h"
#include "bench/allocation_counter.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/game_object.h"
#include "platform/sdl/world_history.h"
#include "scene/game_scene.h"

using namespace platform;

namespace {

// The real game some way into an autoplayed run, on seed 11.
struct PlayedScene {
    Scene scene{11};
    FrameLoop loop{scene};
    PlayedScene() {
        skyswing::BuildGameScene(scene, {});
        scene.CreateObject("Autoplay").AddComponent<skyswing::Autoplayer>();
        HeadlessDriver(loop).RunFor(20);
    }
};

void BM_DeathReplayKeepFrame(benchmark::State& state) {
    PlayedScene played;
    WorldHistory history({4.5, 1.0 / 60, "Player"});
    history.Capture(played.scene, 0.5f);  // the frame's room is made once
    long allocations = 0;
    for (auto _ : state) {
        history.Clear();
        const long before = bench::CountedAllocations();
        {
            bench::CountAllocations counting;
            history.Capture(played.scene, 0.5f);
        }
        allocations += bench::CountedAllocations() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DeathReplayKeepFrame)->Unit(benchmark::kMicrosecond);

void BM_DeathReplayShowMoment(benchmark::State& state) {
    PlayedScene played;
    WorldHistory history({4.5, 1.0 / 60, "Player"});
    for (int i = 0; i < 120; ++i) {
        played.loop.RunFrame(1.0 / 60);
        history.Capture(played.scene, 0.5f);
    }
    double t = history.firstTime();
    for (auto _ : state) {
        history.Show(t);
        t += 1.0 / 120;
        if (t > history.lastTime()) t = history.firstTime();
    }
    state.counters["items"] = static_cast<double>(history.view().objects().size());
}
BENCHMARK(BM_DeathReplayShowMoment)->Unit(benchmark::kMicrosecond);

}  // namespace
