// Where one run ends and the next begins: nothing of a run that is over (its stuck check, its
// pending swing points, a press still held, a pause asked for on its game-over screen) reaches
// the run after it, and the hold button does nothing while the game is paused, dying or over.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/tasks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/rig.h"

namespace gameplay {
namespace {

class RunBoundary : public IsolatedTest {};

// A swing that comes down onto the roof with the rope still attached and its points unbanked,
// the button still held, into a wall, within the stuck check the run started with.
struct DyingRun {
    Rig rig{{.playerAt = {0, 4}}};
    platform::GameObject* wall = nullptr;
    int earned = 0;  // banked and pending points just before the death

    DyingRun() {
        rig.Box("Floor", {0, -0.5f}, {600, 1});
        rig.Box("Untagged", {8.5f, 18.7f}, {7, 0.2f});  // the bar the rope catches
        wall = &rig.Box("Wall", {9.5f, 1.5f}, {1, 3});
    }
    void PlayToDeath() {
        rig.Press();
        for (int step = 0; step < 400 && rig.player->playerAlive; ++step) {
            earned = rig.gm->bonusPoints + rig.player->swingScore;
            rig.Steps();
        }
    }
};

TEST_F(RunBoundary, NothingOfAnEndedRunReachesTheNext) {
    for (double restartAfter : {0.5, 3.5, 5.0}) {
        SCOPED_TRACE(restartAfter);
        platform::Tasks::WaitIdle();
        std::filesystem::remove(SaveFilePath());  // each case's run is a first best
        save::SimpleSave::ResetForTests();
        DyingRun run;
        run.PlayToDeath();
        Rig& rig = run.rig;
        ASSERT_FALSE(rig.player->playerAlive);
        ASSERT_EQ(rig.player->counters().deaths.size(), 1u);
        const auto death = rig.player->counters().deaths[0];
        ASSERT_EQ(death.cause, "wall");
        ASSERT_TRUE(rig.player->checkingStuck) << "the run's first stuck check is still pending";
        ASSERT_TRUE(rig.player->buttonDown);
        // The old run's best holds its pending swing points.
        EXPECT_GT(run.earned, rig.gm->bonusPoints);
        EXPECT_GE(death.score, run.earned);  // and whatever the fatal step itself swung
        EXPECT_EQ(rig.gm->HighScore, static_cast<float>(death.score));
        EXPECT_TRUE(death.newBest);

        rig.gm->Pause();  // Escape on the game-over screen
        EXPECT_FALSE(rig.gm->paused);
        run.wall->SetActive(false);  // the next run goes on for as long as we watch
        rig.Seconds(restartAfter);
        rig.gameOver->ResetGame();
        EXPECT_EQ(rig.scene.time().timeScale, 1);
        EXPECT_FALSE(rig.gm->paused);
        EXPECT_FALSE(rig.player->checkingStuck);
        rig.Steps();
        EXPECT_EQ(rig.gm->score, 0);
        EXPECT_TRUE(rig.player->playerAlive);

        // The press held since the old run is let go in the new one: no flip, no points.
        const int flips = rig.player->counters().flips;
        rig.Seconds(0.3);
        rig.button->ButtonUp();
        rig.Seconds(6);
        EXPECT_TRUE(rig.player->playerAlive);
        EXPECT_EQ(rig.player->counters().deaths.size(), 1u);
        EXPECT_EQ(rig.player->counters().flips, flips);
        EXPECT_EQ(rig.gm->bonusPoints, 0);
        EXPECT_EQ(rig.gm->HighScore, static_cast<float>(death.score));
    }
}

// What a press or release may change: the score, the runner's motion, the rope, the multiplier
// timer, the press timing.
struct Snapshot {
    int points;
    platform::Vec2 velocity;
    bool rope, held;
    float timer;
    int flips;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const Rig& rig) {
    return {rig.gm->bonusPoints + rig.player->swingScore, rig.body->velocity(), rig.player->ropeActive,
            rig.player->buttonHeld, rig.gm->timer, rig.player->counters().flips};
}

TEST_F(RunBoundary, TheButtonDoesNothingWhilePausedDyingOrOver) {
    struct Case {
        const char* name;
        void (*into)(Rig&);
    } cases[] = {
        {"paused", [](Rig& r) { r.gm->Pause(); }},
        {"dying", [](Rig& r) { r.player->playerAlive = false; }},
        {"game over", [](Rig& r) {
             r.player->playerAlive = false;
             r.gameOver->GameOverScreen();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({.playerAt = {0, 4}});
        rig.Box("Untagged", {8.5f, 18.7f}, {7, 0.2f});
        rig.Press();  // in the air on the rope, points pending: a tap or a release would show
        ASSERT_TRUE(rig.StepsUntil([&] { return rig.player->ropeActive; }, 30));
        rig.Steps(5);
        c.into(rig);
        rig.Steps();
        const Snapshot before = Take(rig);
        rig.button->ButtonUp();
        rig.button->ButtonDown();
        rig.button->ButtonUp();
        EXPECT_EQ(Take(rig), before);
    }
}

TEST_F(RunBoundary, AReleaseDuringAPauseLetsGoWhenPlayResumes) {
    Rig rig({.playerAt = {0, 4}});
    rig.Box("Untagged", {8.5f, 18.7f}, {7, 0.2f});
    rig.Press();
    ASSERT_TRUE(rig.StepsUntil([&] { return rig.player->ropeActive; }, 30));
    rig.Steps(5);
    const int pending = rig.player->swingScore;
    const int flips = rig.player->counters().flips;
    rig.gm->Pause();
    rig.button->ButtonUp();
    rig.Steps(50);  // frames pass, time stands still
    EXPECT_TRUE(rig.player->ropeActive);
    EXPECT_TRUE(rig.player->buttonHeld);
    rig.gm->Unpause();
    rig.Steps();
    EXPECT_FALSE(rig.player->ropeActive);
    EXPECT_FALSE(rig.player->buttonHeld);
    EXPECT_EQ(rig.gm->bonusPoints, pending);  // banked, as any release banks
    EXPECT_EQ(rig.player->counters().flips, flips);
    // A new press after the pause swings as usual.
    rig.button->ButtonDown();
    EXPECT_TRUE(rig.StepsUntil([&] { return rig.player->ropeActive; }, 30));
}

class RunBoundaryGame : public GameTest {};

TEST_F(RunBoundaryGame, TheGameOverScreenEntersOncePerDeathAndRefusesThePause) {
    BuildWith(TestSection{}.With({"Wall", "wall", -70, kRoofTop, -68, 40}));
    StartRun();
    ASSERT_TRUE(FramesUntil([&] { return Active("GameOverOverlay"); }, 5));
    auto* overlay = gameOver->animator.Get();
    Frames(30);  // the body lies against the wall: the death keeps being felt
    EXPECT_EQ(overlay->CurrentStateName(), "Shown");
    gm->Pause();
    EXPECT_FALSE(gm->paused);
    EXPECT_FALSE(Active("BestScorePanel"));
}

TEST_F(RunBoundaryGame, AStoredBestThatDoesNotParseShowsTheZeroTheGameUses) {
    save::SimpleSave::Init(std::string(save::SimpleSave::DEFAULT_PLAYER_ID), save::SimpleSave::ConfiguredKeyText());
    save::SimpleSave::Save("HighScore", "12abc");
    save::SimpleSave::SaveFile("");
    platform::Tasks::WaitIdle();
    save::SimpleSave::ResetForTests();
    BuildWith({});
    StartRun();
    EXPECT_EQ(gm->HighScore, 0);
    EXPECT_EQ(Object("HUDHighScoreText").GetComponent<platform::Text>()->text, "0");
    gm->Pause();
    EXPECT_EQ(Object("highscoreText_White").GetComponent<platform::Text>()->text, "0");
}

TEST_F(RunBoundaryGame, QuittingMidRunKeepsItsBestOnDisk) {
    BuildWith({});
    StartRun();
    Seconds(0.5);
    gm->AddDefinitivePoints(40);
    scene().Quit();
    platform::Tasks::WaitIdle();
    save::SimpleSave::ResetForTests();
    save::SimpleSave::Init(std::string(save::SimpleSave::DEFAULT_PLAYER_ID), save::SimpleSave::ConfiguredKeyText());
    save::SimpleSave::LoadFile("");
    EXPECT_EQ(save::SimpleSave::Load("HighScore", "0"), "40");
}

}  // namespace
}  // namespace gameplay
