// A headless session played by the built-in player kills drones, and its summary says so.
#include <gtest/gtest.h>

#include "app/autoplayer.h"
#include "app/session_recorder.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

// Plays 120 seconds with the autoplayer in control and a session recorder on the same object, then
// reads the recorder's summary. The run is not scripted, so the checks are bounds and a
// cross-check between two totals instead of exact counts.
class AutoplayKills : public GameTest {};

TEST_F(AutoplayKills, ASessionKillsDronesAndTheSummaryCountsThemAndTheTimeAtEachStep) {
    ASSERT_TRUE(Build("", 4));
    auto& session = scene().CreateObject("Session");
    auto& recorder = session.AddComponent<skyswing::SessionRecorder>();
    session.AddComponent<skyswing::Autoplayer>();
    Seconds(120);
    const auto summary = recorder.Summary();
    EXPECT_GT(summary["kills"].get<int>(), 0) << summary.dump();
    EXPECT_GE(summary["crashes"].get<int>(), 0);
    EXPECT_GE(summary["glass_broken"].get<int>(), 0);
    double atSteps = 0;
    // Each step's time goes into one total because the three bands must add up to the same time; a
    // moment counted in one split but not the other would break the match.
    for (const char* step : {"1x", "2x", "3x", "4x", "5x"}) atSteps += summary["time_at_multiplier"][step].get<double>();
    const auto& bands = summary["time_in_band"];
    EXPECT_NEAR(atSteps, bands["Low"].get<double>() + bands["Med"].get<double>() + bands["High"].get<double>(), 1e-6);
    EXPECT_GT(summary["time_at_multiplier"]["2x"].get<double>(), 0);
}

}  // namespace
}  // namespace gameplay
