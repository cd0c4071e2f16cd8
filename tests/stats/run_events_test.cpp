// The statistics through the real game: what a run's end sends, and the player's record of it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/analytics/analytics.h"
#include "stats/play_record.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

class RunEvents : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Takes the place of the file sink and keeps the events in memory, in the order they were
        // sent.
        platform::Analytics::SetSink([this](platform::AnalyticsEvent&& e) { events.push_back(std::move(e)); });
    }
    void TearDown() override {
        // The sink outlives the fixture and holds its this pointer, so it has to be removed here.
        // Doing so before the base tears the scene down also keeps teardown events out.
        platform::Analytics::SetSink({});
        GameTest::TearDown();
    }
    [[nodiscard]] int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name ? 1 : 0;
        return n;
    }
    std::vector<platform::AnalyticsEvent> events;
};

TEST_F(RunEvents, ADeadRunReportsItsScoreNotTheClearedOneAndIsRecordedOnce) {
    BuildWith(TestSection{}.With({"Wall", "wall", -70, kRoofTop, -68, 40}));
    Frames(3);
    EXPECT_EQ(Count("Total Score"), 0) << "the character is alive from the start, in the menu too";
    StartRun();
    gm->AddDefinitivePoints(40);
    // Drops what the living run sent, so the counts below cover the death and the frames after it.
    events.clear();
    // Returns right after the frame in which the player died, which is why that frame is the first
    // of the three counted below.
    ASSERT_TRUE(FramesUntil([&] { return !player->playerAlive; }, 5));
    ASSERT_EQ(gm->score, 0) << "the death's bookkeeping has cleared it";
    Frames(2);
    ASSERT_EQ(Count("Total Score"), 3);  // the death's frame and two more
    for (const auto& e : events) {
        if (e.name != "Total Score") continue;
        EXPECT_EQ(e.params.at("Score"), 40);
    }

    // Total Score repeats on each of the three dead frames, but the summary must not, or one run
    // would be recorded as three.
    ASSERT_EQ(Count(skyswing::kRunSummaryEvent), 1);
    for (const auto& e : events) {
        if (e.name != skyswing::kRunSummaryEvent) continue;
        EXPECT_TRUE(e.record);
        EXPECT_EQ(e.params.at("Score"), 40);
        EXPECT_GT(e.params.at("Seconds Alive"), 0);
        EXPECT_EQ(e.labels.at("Outfit"), "Default / Default / Default");
    }
}

}  // namespace
}  // namespace gameplay
