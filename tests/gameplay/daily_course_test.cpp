#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/daily_course.h"
#include "flow/game_settings.h"
#include "flow/top_runs_board.h"
#include "platform/core/tasks.h"
#include "platform/sdl/ui_focus.h"
#include "tests/support/routed_game.h"
#include "tests/support/virtual_pad.h"
#include "world/section_deletion.h"

namespace gameplay {
namespace {

class DailyCourseTest : public RoutedGameTest {
protected:
    void SetUp() override { GameTest::SetUp(); }
    void AfterBuild() override { skyswing::SetSessionDate(scene(), date_); }

    [[nodiscard]] std::string Cell(const std::string& list, int row, const std::string& column) const {
        return Object(list + "Row" + std::to_string(row) + column).GetComponent<platform::Text>()->text;
    }
    [[nodiscard]] std::string Title(const std::string& list) const {
        return Object(list + "Title").GetComponent<platform::Text>()->text;
    }
    // The level as it stands: each section's name and place.
    [[nodiscard]] std::vector<std::string> Level() const {
        std::vector<std::string> out;
        for (auto* s : scene().FindObjectsOfType<skyswing::SectionDeletion>())
            out.push_back(s->gameObject().name() + "@" + std::to_string(std::lround(s->transform().position().x)));
        return out;
    }
    // Ends the run now on with `points` through the pause panel's restart.
    void FinishRunWith(int points) {
        Seconds(1);  // the HUD with its pause control slides in
        gm->AddDefinitivePoints(points);
        Click("PauseButton");
        Click("PauseRestartButton");
    }
    bool WaitForRun() {
        return FramesUntil([&] { return gm->gameStarted; }, 3.5);
    }

    const std::string date_ = skyswing::LocalDate();
    const std::uint64_t daily_ = skyswing::DailySeed(skyswing::LocalDate());
};

}  // namespace

TEST_F(DailyCourseTest, TheDailyControlStartsAFreshRunOnTheDaysCourseFromEveryDevice) {
    // What a session started on the day's seed plays.
    BuildAndRoute(daily_);
    Click("StartButton");
    ASSERT_TRUE(WaitForRun());
    Seconds(3);
    const auto course = Level();
    ASSERT_FALSE(course.empty());
    std::optional<VirtualPad> pad;  // the controller way plugs one in, the last way

    struct Way {
        const char* name;
        std::function<void()> press;
    };
    const Way ways[] = {
        {"mouse", [this] { Click("DailyButton"); }},
        {"key D", [this] { Key(SDLK_d); }},
        {"arrows and Enter",
         [this] {
             // The highlight starts at the shop, top left; the centre column is reached from below.
             for (SDL_Keycode k : {SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_UP}) Key(k);
             EXPECT_EQ(platform::FocusedControl(scene(), {}), Object("DailyButton").GetComponent<platform::UIButton>());
             Key(SDLK_RETURN);
         }},
        {"controller's D-pad and A",
         [this, &pad] {
             pad.emplace([this] { Pump(); });
             ASSERT_TRUE(pad->plugged()) << SDL_GetError();
             for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                SDL_CONTROLLER_BUTTON_A})
                 pad->Press(b);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        DropScene();
        BuildAndRoute(1);
        Seconds(1);  // the level of seed 1 is already laid out
        way.press();
        ASSERT_TRUE(WaitForRun());
        Seconds(3);
        EXPECT_EQ(scene().seed(), daily_);
        EXPECT_EQ(Level(), course);
    }
    // Another go, from the pause panel's restart, is the same course again.
    Click("PauseButton");
    Click("PauseRestartButton");
    Seconds(3);
    EXPECT_EQ(Level(), course);
}

TEST_F(DailyCourseTest, FinishedRunsShowOnTheMenuWithDateScoreAndSpeedAndStayThereAfterARestart) {
    BuildAndRoute(1);
    EXPECT_EQ(Title("TodayRuns"), "TODAY'S COURSE");
    EXPECT_EQ(Title("SeedRuns"), "SEED 1");
    EXPECT_EQ(Object("TodayRunsEmpty").GetComponent<platform::Text>()->text, "NO RUNS YET");
    Click("StartButton");
    ASSERT_TRUE(WaitForRun());
    FinishRunWith(120);
    ASSERT_TRUE(WaitForRun());
    // A slower game speed for the next run marks it.
    auto slow = skyswing::GameSettings::Current();
    slow.gameSpeed = 85;
    skyswing::GameSettings::Apply(slow);
    FinishRunWith(340);
    EXPECT_EQ(Cell("SeedRuns", 1, "Score"), "340");
    EXPECT_EQ(Cell("SeedRuns", 1, "Mark"), "85%");
    EXPECT_EQ(Cell("SeedRuns", 2, "Score"), "120");
    EXPECT_EQ(Cell("SeedRuns", 2, "Date"), date_);
    EXPECT_EQ(Cell("SeedRuns", 2, "Mark"), "");
    EXPECT_EQ(Cell("SeedRuns", 3, "Score"), "");
    EXPECT_EQ(Cell("TodayRuns", 1, "Score"), "");

    // A new launch on the same data folder shows them again; a daily run goes in today's list,
    // which is then the only one.
    DropScene();
    platform::Tasks::WaitIdle();  // as quitting does
    ForgetPreferences();
    BuildAndRoute(1);
    EXPECT_EQ(Cell("SeedRuns", 1, "Score"), "340");
    EXPECT_EQ(Cell("SeedRuns", 2, "Score"), "120");
    Click("DailyButton");
    ASSERT_TRUE(WaitForRun());
    FinishRunWith(75);
    EXPECT_EQ(Cell("TodayRuns", 1, "Score"), "75");
    EXPECT_EQ(Cell("TodayRuns", 1, "Mark"), "85%");
    EXPECT_FALSE(Active("SeedRuns"));
}

}  // namespace gameplay
