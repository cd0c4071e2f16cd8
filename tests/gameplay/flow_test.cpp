// The run's flow: pause and resume, the end of a level, the start countdown, the death routine's
// game-over screen and the restart.
#include <gtest/gtest.h>

#include "flow/score_popup.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/game_fixture.h"

namespace gameplay {
namespace {

class Flow : public GameTest {
protected:
    [[nodiscard]] std::size_t Popups() const { return scene().FindObjectsOfType<skyswing::ScorePopup>().size(); }
    [[nodiscard]] float Ring() const { return gm->multiplierCooldownWhite->fillAmount; }
    [[nodiscard]] std::string Label(const std::string& name) const {
        return Object(name).GetComponent<platform::Text>()->text;
    }
    // The level's first section ends the run against a wall a little way ahead.
    void BuildWithWall() { BuildWith(TestSection{}.With({"Wall", "wall", -70, kRoofTop, -68, 40})); }
};

TEST_F(Flow, PauseHoldsPopupsTimerAndRingsUntilPlayResumes) {
    BuildWith({});
    StartRun();
    Seconds(0.5);
    gm->ChangeMultiplier();
    gm->AddBonusPoints(10);
    Seconds(1);
    ASSERT_EQ(Popups(), 1u);
    gm->Pause();
    const float timer = gm->timer;
    const float ring = Ring();
    const platform::Vec3 at = PlayerPosition();
    gm->AddDefinitivePoints(5);  // a popup made while paused
    Seconds(5);
    EXPECT_EQ(Popups(), 2u);
    EXPECT_EQ(gm->timer, timer);
    EXPECT_EQ(Ring(), ring);
    EXPECT_EQ(PlayerPosition(), at);

    gm->Unpause();
    Seconds(1.9);
    EXPECT_EQ(Popups(), 2u);
    EXPECT_NEAR(gm->timer, timer - 1.9f, 0.05f);
    EXPECT_LT(Ring(), ring);
    Seconds(0.2);
    EXPECT_EQ(Popups(), 1u);  // the first went 3 s after it came, the paused time not counted
    Seconds(0.85);
    EXPECT_EQ(Popups(), 1u);
    Seconds(0.1);
    EXPECT_EQ(Popups(), 0u);  // the one made while paused, 3 s after play resumed
}

TEST_F(Flow, EndLevelWhilePausedResumesTime) {
    BuildWith({});
    StartRun();
    gm->Pause();
    ASSERT_EQ(scene().time().timeScale, 0);
    ASSERT_TRUE(Active("BestScorePanel"));
    gm->EndLevel();
    EXPECT_EQ(scene().time().timeScale, 1);
    EXPECT_FALSE(gm->paused);
    EXPECT_FALSE(gm->gameStarted);
    EXPECT_FALSE(Active("BestScorePanel"));
}

TEST_F(Flow, PausePanelAndGameOverScreenShowTheStoredBest) {
    BuildWithWall();
    StartRun();
    gm->AddDefinitivePoints(40);
    ASSERT_TRUE(FramesUntil([&] { return Active("GameOverOverlay"); }, 5));
    EXPECT_EQ(Label("highScoreText_White"), "40");  // the new best, at once
    EXPECT_EQ(Label("highScoreText_Pink"), "40");
    EXPECT_EQ(Label("highScoreText_Green"), "40");
    EXPECT_EQ(Label("HUDHighScoreText"), "40");

    gameOver->ResetGame();
    Frames(1);
    gm->AddDefinitivePoints(70);
    Frames(1);
    gm->Pause();
    Frames(1);
    EXPECT_EQ(gm->score, 70);
    for (const char* label : {"highscoreText_White", "highscoreText_Pink", "highscoreText_Green"}) EXPECT_EQ(Label(label), "40");
}

TEST_F(Flow, DeathRemovesTheControlsSlowsTimeThenShowsTheGameOverScreen) {
    BuildWithWall();
    StartRun();
    ASSERT_TRUE(Active("HoldButton"));
    ASSERT_TRUE(FramesUntil([&] { return !Active("HoldButton"); }, 5));
    EXPECT_FALSE(player->playerAlive);
    EXPECT_FALSE(Active("Score"));
    EXPECT_TRUE(button->buttonLift);
    EXPECT_FALSE(Active("GameOverOverlay"));
    EXPECT_FALSE(Active("RestartButton"));
    // The hit is felt first: time nearly stops, the screen flashes, the impact is marked.
    EXPECT_LT(scene().time().timeScale, 0.5f);
    EXPECT_TRUE(Active("DeathFlash"));
    EXPECT_TRUE(Active("ImpactMark"));
    Seconds(0.45);
    EXPECT_FALSE(Active("GameOverOverlay"));
    Seconds(0.1);
    EXPECT_EQ(scene().time().timeScale, 1);
    EXPECT_FALSE(Active("DeathFlash"));
    EXPECT_TRUE(Active("GameOverOverlay"));
    EXPECT_TRUE(Active("RestartButton"));
    EXPECT_TRUE(Active("QuitButton"));
    EXPECT_TRUE(Active("GameOverHighScore"));
}

TEST_F(Flow, RestartBringsTheControlsBackAndRunsAtOnce) {
    BuildWithWall();
    StartRun();
    ASSERT_TRUE(FramesUntil([&] { return Active("GameOverOverlay"); }, 5));
    Seconds(2.5);  // past the run's pending stuck check, which would judge the new run
    gameOver->ResetGame();
    Frames(1);
    EXPECT_TRUE(Active("HoldButton"));
    EXPECT_TRUE(Active("Score"));
    EXPECT_FALSE(Active("GameOverOverlay"));
    EXPECT_FALSE(Active("GameOverHighScore"));
    EXPECT_FALSE(Active("RestartButton"));
    // The restart leaves the quit control's own flag alone; it sits in the overlay, so it goes with it.
    EXPECT_TRUE(Object("QuitButton").activeSelf());
    EXPECT_FALSE(Active("QuitButton"));
    EXPECT_TRUE(gm->gameStarted);
    EXPECT_TRUE(player->playerAlive);
    EXPECT_FALSE(button->useTimer);
    // It drops onto the roof on its feet, not lying along its fall.
    Frames(6);
    EXPECT_LT(player->rB->velocity().y, -1);
    EXPECT_NEAR(player->transform().right().x, 1, 1e-3);
    Seconds(1.5);
    EXPECT_GT(PlayerPosition().x, 3);
    EXPECT_GT(player->_velocity, 5);
}

TEST_F(Flow, TheGameOverScreenSaysHowTheRunEndedAndSetsItsScoreBesideTheBest) {
    BuildWithWall();
    StartRun();
    gm->AddDefinitivePoints(40);
    ASSERT_TRUE(FramesUntil([&] { return Active("GameOverOverlay"); }, 5));
    EXPECT_EQ(Label("GameOverCause"), "Hit a wall");
    EXPECT_FALSE(Object("Rope").GetComponent<platform::SpriteRenderer>()->enabled()) << "a dead runner aims";
    EXPECT_EQ(Label("GameOverRunScore"), "40");
    EXPECT_EQ(Label("highScoreText_White"), "40");
    EXPECT_TRUE(Active("GameOverNewBest"));

    gameOver->ResetGame();
    ASSERT_TRUE(FramesUntil([&] { return !Active("GameOverOverlay"); }, 1));
    gm->AddDefinitivePoints(25);
    ASSERT_TRUE(FramesUntil([&] { return Active("GameOverOverlay"); }, 5));
    EXPECT_EQ(Label("GameOverRunScore"), "25");
    EXPECT_EQ(Label("highScoreText_White"), "40");
    EXPECT_FALSE(Active("GameOverNewBest"));
}

TEST_F(Flow, APressAnywhereOnTheMenuStartsTheGame) {
    BuildWith({});
    Frames(1);
    auto* hold = Object("HoldButton").GetComponent<platform::UIButton>();
    hold->onPointerDown();  // the space bar, or a click on the play area
    hold->onPointerUp();
    Seconds(3.05);
    EXPECT_TRUE(gm->gameStarted);
    EXPECT_EQ(player->counters().flips, 0);
    // In the run the same press holds the button.
    hold->onPointerDown();
    EXPECT_TRUE(player->buttonDown);
}

TEST_F(Flow, ThePausePanelRestartsKeepingTheRunsBest) {
    BuildWith({});
    StartRun();
    Seconds(1);
    gm->AddDefinitivePoints(30);
    gm->Pause();
    Object("PauseRestartButton").GetComponent<platform::UIButton>()->onClick();
    EXPECT_FALSE(gm->paused);
    EXPECT_EQ(scene().time().timeScale, 1);
    EXPECT_FALSE(Active("BestScorePanel"));
    EXPECT_EQ(gm->HighScore, 30);
    EXPECT_TRUE(player->playerAlive);
    EXPECT_LT(PlayerPosition().x, 1);
    Frames(1);
    EXPECT_EQ(gm->score, 0);
    EXPECT_TRUE(player->counters().deaths.empty());
}

TEST_F(Flow, CountdownRunsOnRealTimeEvenWithTimeStopped) {
    BuildWith({});
    Frames(1);
    menu->StartGame();
    scene().time().timeScale = 0;
    Seconds(2.95);
    EXPECT_FALSE(gm->gameStarted);
    Seconds(0.1);
    EXPECT_TRUE(gm->gameStarted);
    EXPECT_TRUE(player->playerAlive);
}

TEST_F(Flow, SecondPressOfStartDoesNotDelayOrRepeatTheRun) {
    BuildWith({});
    Frames(1);
    menu->StartGame();
    Seconds(1);
    menu->StartGame();
    Seconds(1.95);
    EXPECT_FALSE(gm->gameStarted);
    Seconds(0.1);
    EXPECT_TRUE(gm->gameStarted);
    const float x = PlayerPosition().x;
    Seconds(1.5);  // past the second countdown's end
    EXPECT_TRUE(gm->gameStarted);
    EXPECT_GT(PlayerPosition().x, x);
    EXPECT_EQ(player->counters().deaths.size(), 0u);
}

}  // namespace
}  // namespace gameplay
