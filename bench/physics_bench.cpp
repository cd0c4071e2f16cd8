// One physics step of a busy world, and the rope's sweep over it (one ray a degree, as the game
// casts it), ray by ray and as one batch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/loop/frame_loop.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_replay.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scene/tuning.h"

using namespace platform;

namespace {

// A few hundred static slabs along a course, and one runner moving across them.
struct BusyWorld {
    Scene scene;
    FrameLoop loop{scene};
    Rigidbody2D* runner = nullptr;

    BusyWorld() {
        scene.physics().SetGravity({0, skyswing::tuning::kGravity});
        for (int i = 0; i < 300; ++i) {
            auto& o = scene.CreateObject("slab");
            o.transform().SetPosition({static_cast<float>(i) * 7.0f, 8.0f + static_cast<float>(i % 5) * 3.0f, 0});
            o.AddComponent<BoxCollider2D>().size = {5, 1};
        }
        auto& r = scene.CreateObject("runner");
        r.transform().SetPosition({0, 30, 0});
        // Shaped and weighted as the game's runner.
        r.AddComponent<CircleCollider2D>().radius = skyswing::tuning::kPlayerRadius;
        runner = &r.AddComponent<Rigidbody2D>();
        runner->mass = skyswing::tuning::kPlayerMass;
        loop.RunFrame(0.02);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    BusyWorld w;
    for (auto _ : state) {
        w.runner->SetVelocity({60, 0});
        w.scene.physics().Step(0.02f);
        w.scene.physics().DispatchContacts();
    }
}
BENCHMARK(BM_PhysicsStep);

void BM_RopeSweep(benchmark::State& state) {
    BusyWorld w;
    w.runner->gameObject().transform().SetPosition({700, 12, 0});
    w.scene.physics().Step(0.02f);
    for (auto _ : state) {
        const Vec2 origin = w.runner->gameObject().transform().position().XY();
        for (int a = skyswing::tuning::kMaxShootAngle; a > skyswing::tuning::kMinShootAngle; --a) {
            const float rad = static_cast<float>(a) * kDegToRad;
            benchmark::DoNotOptimize(
                w.scene.physics().Raycast(origin, {std::cos(rad), std::sin(rad)}, skyswing::tuning::kRopeRange));
        }
    }
}
BENCHMARK(BM_RopeSweep);

// The same sweep as one batch, as the runner casts it; `state.range(0)` 1 asks it again of an
// unchanged world through a replay, as a frame without a physics step does.
void BM_RopeSweepBatch(benchmark::State& state) {
    BusyWorld w;
    w.runner->gameObject().transform().SetPosition({700, 12, 0});
    w.scene.physics().Step(0.02f);
    const Vec2 origin = w.runner->gameObject().transform().position().XY();
    std::vector<PhysicsWorld::Ray> rays;
    for (int a = skyswing::tuning::kMaxShootAngle; a > skyswing::tuning::kMinShootAngle; --a) {
        const float rad = static_cast<float>(a) * kDegToRad;
        rays.push_back({origin, {std::cos(rad), std::sin(rad)}, skyswing::tuning::kRopeRange});
    }
    std::vector<RaycastHit2D> hits(rays.size());
    PhysicsWorld::RayCandidates candidates;
    RaycastReplay replay;
    const bool replayed = state.range(0) == 1;
    for (auto _ : state) {
        if (replayed) {
            replay.Rewind();
            benchmark::DoNotOptimize(replay.Cast(w.scene.physics(), rays, kAllLayers, hits, false));
        } else {
            candidates.revision = 0;  // gathered afresh each time, as after a step
            benchmark::DoNotOptimize(w.scene.physics().RaycastBatch(rays, kAllLayers, hits, false, candidates));
        }
    }
}
BENCHMARK(BM_RopeSweepBatch)->Arg(0)->Arg(1);

}  // namespace
