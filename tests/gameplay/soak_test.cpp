// Long headless sessions played by the built-in player: the game keeps running, and every run
// it records ends in one of the known ways.
#include <gtest/gtest.h>

#include <set>

#include "app/autoplayer.h"
#include "app/session_recorder.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

class Soak : public GameTest {};

TEST_F(Soak, AutoplayedSessionsEndRunsOnlyInKnownWays) {
    const std::set<std::string> causes{"wall", "ground", "stuck"};
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(Build("", seed));
        auto& session = scene().CreateObject("Session");
        auto& recorder = session.AddComponent<skyswing::SessionRecorder>();
        session.AddComponent<skyswing::Autoplayer>();
        Seconds(300);
        // Every death slows time for a moment; otherwise game time keeps up with the frames.
        const double slowed = 0.5 * static_cast<double>(player->counters().deaths.size());
        EXPECT_GE(scene().time().time, 299.9 - slowed);
        const auto summary = recorder.Summary();
        ASSERT_TRUE(summary.contains("deaths"));
        for (const auto& death : summary["deaths"]) {
            EXPECT_TRUE(causes.contains(death["cause"].get<std::string>())) << death;
            EXPECT_GT(death["seconds"].get<double>(), 0) << death;
            EXPECT_LT(death["seconds"].get<double>(), 300) << death;
        }
        // Every landing counts, not only those that cost a multiplier step.
        EXPECT_GT(summary["landings"].get<int>(), static_cast<int>(summary["deaths"].size()));
        for (const auto& death : player->counters().deaths) EXPECT_TRUE(causes.contains(death.cause));
        DropScene();
        save::SimpleSave::ResetForTests();
    }
}

}  // namespace
}  // namespace gameplay
