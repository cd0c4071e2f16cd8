/*
 * Drives the AnalyticsScript component by hand and checks the events it sends on dead frames and
 * at application quit. A test sets flags on the character and the manager, calls Frame, which runs
 * Update and then LateUpdate with a chosen time step, and reads what the sink stored in events.
 * The component keeps lists and sums across frames, so results depend on how many dead frames came
 * before, and an added or dropped Frame call changes the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "player/player.h"
#include "stats/analytics_script.h"

namespace {

using platform::AnalyticsEvent;
using skyswing::AnalyticsScript;

// The statistics component beside a character and a game manager whose flags the test sets,
// updated frame by frame by hand; every event it sends is kept.
class Statistics : public ::testing::Test {
protected:
    void SetUp() override {
        player = &scene.CreateObject("Player").AddComponent<skyswing::Player>();
        manager = &scene.CreateObject("CNV_UI").AddComponent<skyswing::GameManager>();
        stats = &scene.CreateObject("GameOverTracker").AddComponent<AnalyticsScript>();
        stats->player = player;
        stats->manager = manager;
        player->playerAlive = true;
        platform::Analytics::SetSink([this](AnalyticsEvent&& e) { events.push_back(std::move(e)); });
    }
    // The sink captures this fixture, so it is taken out before the fixture is destroyed; a later
    // event would otherwise reach a dead object.
    void TearDown() override { platform::Analytics::SetSink({}); }

    void Frame(float dt = 0.1f) {
        scene.time().deltaTime = dt;
        stats->Update();
        stats->LateUpdate();
    }
    // The one value of the latest event of that name.
    [[nodiscard]] double Last(const std::string& name) const {
        // Walks backwards so that repeated dead frames yield the newest value. A missing name
        // fails the test but still returns 0, so the caller runs on.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return it->params.begin()->second;
        ADD_FAILURE() << "no event " << name;
        return 0;
    }

    platform::Scene scene;
    skyswing::Player* player = nullptr;
    skyswing::GameManager* manager = nullptr;
    AnalyticsScript* stats = nullptr;
    std::vector<AnalyticsEvent> events;
};

TEST_F(Statistics, ADeadFrameSendsTheTenEventsInOrderEachWithOneEntry) {
    Frame();
    EXPECT_TRUE(events.empty()) << "nothing goes out while the character is alive";
    player->playerAlive = false;
    Frame();
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Death Position", "Position"},
        {"Total Score", "Score"},
        {"Last Section", "Section"},
        {"Average Swing Button Time", "Average Time"},
        {"Multiplier Average", "Multiplier"},
        {"Enemy Kill Count", "Killed Enemies"},
        {"Time Spent Running", "Time Running"},
        {"Time Spent Swinging", "Time Swinging"},
        {"Time Spent Free Falling", "Time Fre Falling"},
        {"Average Coins Per Run", "Coins Per Run"}};
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].name, expected[i].first);
        ASSERT_EQ(events[i].params.size(), 1u);
        EXPECT_EQ(events[i].params.begin()->first, expected[i].second);
        EXPECT_FALSE(events[i].record);
    }
    Frame();
    EXPECT_EQ(events.size(), 20u) << "and again on every dead frame";
}

TEST_F(Statistics, DeathPositionRoundsHalvesToEven) {
    player->playerAlive = false;
    // The position is x / 20, rounded: 6.5 gives 6 and 7.5 gives 8, the even neighbours, while
    // 1.45 and 1.55 go to the nearest, 1 and 2.
    for (auto [x, position] : std::vector<std::pair<float, double>>{{130, 6}, {150, 8}, {-130, -6}, {29, 1}, {31, 2}}) {
        player->transform().SetPosition({x, 5, 0});
        Frame();
        EXPECT_EQ(Last("Death Position"), position) << "at x = " << x;
    }
}

TEST_F(Statistics, KillsSetTheCountToOneAndFeedTheMultiplierAverage) {
    player->playerAlive = false;
    Frame();
    EXPECT_EQ(Last("Multiplier Average"), 0) << "no kill yet: guarded, not 0 / 0";
    EXPECT_EQ(Last("Enemy Kill Count"), 0);

    player->playerAlive = true;
    for (float multiplier : {2.0f, 4.0f, 3.0f}) {
        stats->RecordKill();
        stats->RecordKill();  // two in one frame note the frame once
        // Set before Frame, since the kill flag is turned into a list entry there with the
        // multiplier of that moment.
        manager->multiplier = multiplier;
        Frame();
    }
    EXPECT_FALSE(stats->hasKilled) << "cleared once noted";
    player->playerAlive = false;
    Frame();
    EXPECT_EQ(Last("Enemy Kill Count"), 1) << "set, not counted";
    // The list 2, 4, 3 totals 9 over 3 entries. The next dead frame adds 9 again, and 18 / 3 gives
    // 6.
    EXPECT_FLOAT_EQ(Last("Multiplier Average"), 3);
    Frame();
    // The sum takes the list's total again on every dead frame; the count stays.
    EXPECT_FLOAT_EQ(Last("Multiplier Average"), 6);
}

TEST_F(Statistics, SumsAddTheListsAgainOnEveryDeadFrameAsAWalkWould) {
    // The lists written out in full and summed by walking them, beside the component.
    std::vector<float> holds, coins;
    float holdSum = 0, coinSum = 0, holding = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // Steps of 0.013 to 0.017 make holds of differing length, so the rounding of the sums can
        // depend on their order.
        const float dt = 0.013f + 0.001f * static_cast<float>(frame % 5);
        player->buttonHeld = frame % 7 < 3;
        // Dead for the last 5 of every 50 frames: 8 deaths and 40 dead frames in all. By frame 45
        // both lists have entries, so neither average divides by zero.
        player->playerAlive = frame % 50 < 45;
        if (frame % 13 == 0) {
            manager->coinCount = static_cast<float>(frame) * 0.37f;
            stats->coinsPerRun.push_back(manager->coinCount);
            coins.push_back(manager->coinCount);
        }
        Frame(dt);
        if (!player->playerAlive) {
            float holdTotal = 0, coinTotal = 0;
            for (float h : holds) holdTotal += h;
            for (float c : coins) coinTotal += c;
            holdSum += holdTotal;
            coinSum += coinTotal;
            // Exact equality is meant: the reference adds floats in list order starting from 0, so
            // a different order or precision in the component could differ in the last bits.
            EXPECT_EQ(static_cast<float>(Last("Average Swing Button Time")), holdSum / static_cast<float>(holds.size()));
            EXPECT_EQ(static_cast<float>(Last("Average Coins Per Run")), coinSum / static_cast<float>(coins.size()));
        }
        // A frame without the button appends the hold that just ended (0 when there was none).
        if (player->buttonHeld) holding += dt;
        else holds.push_back(holding), holding = 0;
    }
}

TEST_F(Statistics, EmptyListsGiveNotANumber) {
    player->playerAlive = false;
    player->buttonHeld = true;
    Frame();
    EXPECT_TRUE(std::isnan(Last("Average Coins Per Run"))) << "no section-spawner contact yet";
    EXPECT_TRUE(std::isnan(Last("Average Swing Button Time"))) << "the button was held on every frame";
    stats->OnApplicationQuit();
    EXPECT_FALSE(std::isnan(Last("Restarts")));

    events.clear();
    // Stands alone, with no scene, character or manager set, so quitting has to work from the
    // component's own values.
    AnalyticsScript never;  // a launch in which the character never died
    never.OnApplicationQuit();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(std::isnan(events[0].params.at("Average Distance")));
    EXPECT_TRUE(std::isnan(events[1].params.at("Average Restarts")));
}

TEST_F(Statistics, TimeGoesToWhatTheCharacterIsDoingAndStandsStillWhilePaused) {
    struct Case {
        bool rope, floor;
        float running, swinging, falling;
    };
    // Expected times are running totals over the cases, not per case. The last one has rope and
    // floor together and adds to both.
    for (const Case& c : {Case{false, true, 1, 0, 0}, Case{true, false, 1, 1, 0}, Case{false, false, 1, 1, 1},
                          Case{true, true, 2, 2, 1}}) {
        player->ropeActive = c.rope;
        player->onFloor = c.floor;
        Frame(1);
        Frame(0);  // paused: the scaled frame time is 0
        EXPECT_FLOAT_EQ(stats->TimeSpentRunning(), c.running);
        EXPECT_FLOAT_EQ(stats->TimeSpentSwinging(), c.swinging);
        EXPECT_FLOAT_EQ(stats->TimeSpentFreeFalling(), c.falling);
    }
}

TEST_F(Statistics, QuitAfterThreeDeadFramesAveragesDistanceAndRestarts) {
    manager->playerDistanceScore = 10;
    Frame();
    // As the death's bookkeeping leaves them: cleared before the first dead frame.
    manager->playerDistanceScore = 0;
    player->playerAlive = false;
    for (int i = 0; i < 3; ++i) Frame();
    events.clear();
    stats->OnApplicationQuit();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Distance Traveled");
    // The distance was 0 on every dead frame, so 10 must come from the live frame before them.
    EXPECT_EQ(events[0].params, (platform::AnalyticsParams{{"Average Distance", 10}}));
    EXPECT_EQ(events[1].name, "Restarts");
    // Three dead frames give 2, which is the mean of 1, 2 and 3 and not the number of dead frames.
    EXPECT_EQ(events[1].params, (platform::AnalyticsParams{{"Average Restarts", 2}}));
}

}  // namespace
