// The statistics' cost per frame after a given length of play: 1 minute, 1 hour and 10 hours of
// 60 frames a second (a fifth of them with the character not alive, as in menus and game-over
// screens) are played first, then one frame is timed, alive or not. A cost that grew with the
// frames since launch would show as a slope across the three lengths.
#include <benchmark/benchmark.h>

#include "flow/game_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/scene.h"
#include "player/player.h"
#include "stats/analytics_script.h"

namespace {

struct PlayedStatistics {
    platform::Scene scene;
    skyswing::Player* player;
    skyswing::GameManager* manager;
    skyswing::AnalyticsScript* stats;

    explicit PlayedStatistics(long frames) {
        player = &scene.CreateObject("Player").AddComponent<skyswing::Player>();
        manager = &scene.CreateObject("CNV_UI").AddComponent<skyswing::GameManager>();
        stats = &scene.CreateObject("GameOverTracker").AddComponent<skyswing::AnalyticsScript>();
        stats->player = player;
        stats->manager = manager;
        scene.time().deltaTime = 1.0f / 60;
        for (long f = 0; f < frames; ++f) Frame(f);
    }
    void Frame(long f) {
        player->playerAlive = f % 600 >= 120;
        player->buttonHeld = f % 40 < 25;
        player->ropeActive = player->buttonHeld;
        player->onFloor = f % 90 < 30;
        if (f % 300 == 0) stats->coinsPerRun.push_back(static_cast<float>(f % 97));
        if (f % 500 == 0) stats->RecordKill();
        stats->Update();
    }
};

void StatisticsFrame(benchmark::State& state, bool alive) {
    // Events go to a sink that only counts, so the figure is the component's own work.
    long sent = 0;
    platform::Analytics::SetSink([&sent](platform::AnalyticsEvent&&) { ++sent; });
    PlayedStatistics played(state.range(0) * 60 * 60);
    played.player->playerAlive = alive;
    for (auto _ : state) {
        played.stats->Update();
        benchmark::ClobberMemory();
    }
    platform::Analytics::SetSink({});
    state.counters["events_sent"] = static_cast<double>(sent);
}

void BM_StatisticsDeadFrame(benchmark::State& state) { StatisticsFrame(state, false); }
void BM_StatisticsAliveFrame(benchmark::State& state) { StatisticsFrame(state, true); }
// Minutes of play before the timed frames.
BENCHMARK(BM_StatisticsDeadFrame)->ArgName("minutes")->Arg(1)->Arg(60)->Arg(600)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_StatisticsAliveFrame)->ArgName("minutes")->Arg(1)->Arg(60)->Arg(600)->Unit(benchmark::kNanosecond);

}  // namespace
