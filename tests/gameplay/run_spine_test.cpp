// The run's spine: when the runner pushes, how the multiplier falls and refills, how points and
// the best score are kept, the camera zoom, the edge lift and how the hold button judges a press.
#include <gtest/gtest.h>


#include "platform/core/tasks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/rig.h"

namespace gameplay {
namespace {

using platform::Vec2;

// RunSpine tests play the built game scene through gm and player, while RunnerRig tests set up a
// small Rig with its own gravity, step and start position.
class RunSpine : public GameTest {};
class RunnerRig : public IsolatedTest {};

TEST_F(RunSpine, NoRunnerForceWhileNoRunIsOnEvenWithTheCharacterAlive) {
    ASSERT_TRUE(Build());
    Seconds(1);
    ASSERT_TRUE(player->playerAlive);
    ASSERT_FALSE(gm->gameStarted);
    const float vx = player->rB->velocity().x;
    const float x = PlayerPosition().x;
    Seconds(3);
    // Only the one push the character gets when it starts: no walking force builds up speed.
    EXPECT_LE(player->rB->velocity().x, vx + 1e-4f);
    EXPECT_LT(PlayerPosition().x - x, 1.0f);
    EXPECT_EQ(gm->playerDistanceScore, 0);
}

// The runner first walks for a few steps, then the limit is set from its measured speed. At
// exactly the limit there is no push; 0.001 below it the push comes in full, so the limit decides
// whether the force acts and does not scale it.
TEST_F(RunnerRig, WalkingForceOnlyBelowTheSpeedLimit) {
    struct Case {
        float limitAboveSpeed;
        bool pushed;
    } cases[] = {{0, false}, {0.001f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limitAboveSpeed);
        Rig rig({.playerAt = {0, 1.0f}});
        rig.Box("Floor", {0, -0.5f}, {400, 1});
        rig.body->SetVelocity({20, 0});
        ASSERT_TRUE(rig.StepsUntil([&] { return rig.player->onFloor; }, 20));
        rig.Steps(3);
        const Vec2 v = rig.body->velocity();
        rig.player->maxWalkVelocity = v.Length() + c.limitAboveSpeed;
        rig.Steps();
        const float gain = rig.body->velocity().x - v.x;
        // Force times step time over mass is the speed that one step of the walking force adds.
        const float push = rig.player->walkforce * rig.scene.time().fixedDeltaTime / rig.body->mass;
        EXPECT_NEAR(gain, c.pushed ? push : 0.0f, 1e-3f);
    }
}

TEST_F(RunSpine, MultiplierDropsOncePerLandingNotPerFloorStep) {
    // Two roofs with a narrow gap: the edge lift carries the runner over it onto the second.
    TestSection gap;
    // The numbers are left, bottom, right and top, so the gap runs from x = -40 to -39, one unit
    // wide.
    gap.boxes = {{"Floor", "first", -110, kRoofTop - 1, -40, kRoofTop}, {"Floor", "second", -39, kRoofTop - 1, 90, kRoofTop}};
    BuildWith(gap);
    StartRun();
    Seconds(0.5);
    // Four raises take the multiplier from 1 to 5, which leaves room to see several drops.
    for (int i = 0; i < 4; ++i) gm->ChangeMultiplier();
    int landings = 0;
    bool wasOnFloor = true;
    // Every step of the run across the first roof, over the gap and on along the second.
    for (int step = 0; step < 250; ++step) {
        Steps(1);
        // A landing is a change from off the floor to on it. One landing gives 5 - 1 = 4, and the
        // many floor steps that follow must leave it at 4.
        if (player->onFloor && !wasOnFloor) ++landings;
        wasOnFloor = player->onFloor;
        EXPECT_EQ(gm->multiplier, 5 - landings) << "step " << step;
    }
    // Without a landing the loop would pass while proving nothing about drops.
    EXPECT_GE(landings, 1);
    EXPECT_GT(PlayerPosition().x, 70);  // on the second roof
    EXPECT_TRUE(player->onFloor);
}

TEST_F(RunSpine, MultiplierStepsDownOncePerTimerLengthWithoutKills) {
    ASSERT_TRUE(Build());
    Frames(1);
    for (int i = 0; i < 4; ++i) gm->ChangeMultiplier();
    ASSERT_EQ(gm->multiplier, 5);
    const long framesPerStep = static_cast<long>(gm->timerLength * 60);
    long frames = 0;
    // Takes a frame number counted from the start, not a number of frames to add, so the checks
    // stay in line with the timer from one drop to the next.
    auto runTo = [&](long frame) {
        Frames(frame - frames);
        frames = frame;
    };
    for (int drops = 1; drops <= 4; ++drops) {
        // Looking three frames either side of each expected drop leaves room for rounding in the
        // frame times. For the first drop the multiplier is 5 before and 4 after.
        runTo(drops * framesPerStep - 3);
        EXPECT_EQ(gm->multiplier, 6 - drops);
        runTo(drops * framesPerStep + 3);
        EXPECT_EQ(gm->multiplier, 5 - drops);
        EXPECT_NEAR(gm->timer, gm->timerLength - 3.0f / 60, 1e-3f);  // a step down refills the timer
    }
    Seconds(12);
    EXPECT_EQ(gm->multiplier, 1);
    EXPECT_LT(gm->timer, 0);  // at 1x the timer runs on below zero and nothing happens
}

TEST_F(RunSpine, KillAtFiveRefillsTheTimerAndScoresFifty) {
    ASSERT_TRUE(Build());
    Frames(1);
    for (int i = 0; i < 4; ++i) gm->ChangeMultiplier();
    Seconds(2);
    // The timer must have visibly run down, or the refill below could not be told from no change.
    ASSERT_LT(gm->timer, gm->timerLength - 1);
    // At five the multiplier rises no further, but the call still refills the timer. The 10 points
    // then count five times.
    gm->ChangeMultiplier();
    gm->AddBonusPoints(10);
    EXPECT_EQ(gm->timer, gm->timerLength);
    EXPECT_EQ(gm->multiplier, 5);
    EXPECT_EQ(gm->bonusPoints, 50);
    // The score and its text are brought up to date by a frame, not by the call that adds the
    // points.
    Frames(1);
    EXPECT_EQ(gm->score, 50);
    EXPECT_EQ(Object("scoretext_White").GetComponent<platform::Text>()->text, "50");
    auto popups = scene().FindObjectsOfType<skyswing::ScorePopup>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->value, "50");
}

TEST_F(RunnerRig, FlipTimerBonusIsClampedOnTheNextLateUpdateAfterTimeRatio) {
    Rig rig({.playerAt = {0, 30}, .gravity = -5});
    rig.Steps(2);
    ASSERT_FALSE(rig.player->onFloor);
    for (int i = 0; i < 2; ++i) rig.gm->ChangeMultiplier();
    while (rig.gm->timer > 4.5f) rig.loop->RunFrame(1.0 / 60.0);
    // The timer is now at 4.5 or just under, low enough to be running normally and high enough for
    // a bonus of 2 to carry it past timerLength.
    const float before = rig.gm->timer;
    log_.Clear();

    rig.button->ButtonDown();
    rig.Steps();
    rig.button->ButtonUp();
    ASSERT_EQ(rig.player->counters().flips, 1);
    EXPECT_EQ(rig.gm->bonusPoints, 30);  // a flip at 3x
    // The step takes its 0.02 s and the flip adds 2, with no clamp yet: from 4.5 the timer would
    // stand at 6.48.
    EXPECT_FLOAT_EQ(rig.gm->timer, before - 0.02f + 2);

    const float raised = rig.gm->timer;
    rig.loop->RunFrame(1.0 / 60.0);
    // The frame takes off its 1/60 s and works out the ratio before clamping the timer. For this
    // one frame the ratio and the rings go over full, although the timer ends at timerLength.
    // Clamping first would hold the ratio at 1.
    const float expectedRatio = (raised - 1.0f / 60.0f) / rig.gm->timerLength;
    EXPECT_GT(rig.gm->TimeRatio, 1.0f);
    EXPECT_NEAR(rig.gm->TimeRatio, expectedRatio, 1e-5f);
    EXPECT_NEAR(rig.ringWhite->fillAmount, expectedRatio * 0.296f, 1e-5f);
    EXPECT_NEAR(rig.ringPink->fillAmount, expectedRatio * 0.296f, 1e-5f);
    EXPECT_EQ(rig.gm->timer, rig.gm->timerLength);
}

TEST_F(RunSpine, TyingTheBestScoreSavesNothing) {
    BuildWith(TestSection{}.With({"Wall", "wall", -60, kRoofTop, -58, 40}));
    StartRun();
    // The cases share one game and build on each other: 30 is a first best, the second 30 ties it,
    // and 31 beats it.
    struct Case {
        int points;
        bool written;
    } cases[] = {{30, true}, {30, false}, {31, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Removing the file first means that finding one afterwards proves this run wrote it. In
        // the tie no file comes back, so the 30 that Load returns there is the value still held in
        // memory.
        std::filesystem::remove(SaveFilePath());
        gm->AddDefinitivePoints(c.points);
        ASSERT_TRUE(FramesUntil([&] { return !player->playerAlive; }, 10));
        Frames(2);
        // The save must have finished its background work before the disk is looked at.
        platform::Tasks::WaitIdle();
        EXPECT_EQ(SaveFileExists(), c.written);
        EXPECT_EQ(save::SimpleSave::Load("HighScore", "0"), std::to_string(c.points));
        gameOver->ResetGame();
        Frames(1);
    }
}

TEST_F(RunSpine, ZoomEasesTowardMenuViewWithoutARunAndStandsStillWhilePaused) {
    ASSERT_TRUE(Build());
    Frames(1);
    auto* camera = Object("Main Camera").GetComponent<platform::Camera>();
    camera->fieldOfView = 150;
    player->rB->SetVelocity({80, 0});  // speed does not matter while no run is on
    Frames(1);
    // A frame covers 0.2/60 of what is left: from 150 towards 96 that is 0.18, giving 149.82.
    // After 30 seconds roughly 0.13 remains, well within the tolerance of 1 below.
    EXPECT_NEAR(camera->fieldOfView, 150 + (96 - 150) * 0.2f / 60, 1e-3f);
    Seconds(30);
    EXPECT_NEAR(camera->fieldOfView, 96, 1.0f);

    camera->fieldOfView = 150;
    scene().time().timeScale = 0;
    Seconds(2);
    EXPECT_EQ(camera->fieldOfView, 150);
    scene().time().timeScale = 1;
    Frames(1);
    EXPECT_LT(camera->fieldOfView, 150);
}

TEST_F(RunnerRig, EdgeLiftWithOneFloorColliderAndNothingUnderTheFeet) {
    struct Case {
        const char* name;
        bool secondFloor;
        bool lifted;
    } cases[] = {{"one floor", false, true}, {"two floors", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The character hangs over the roof's edge: its body rests on the roof, its centre does not.
        Rig rig({.playerAt = {0.3f, 1.0f}});
        // The roof's right edge is at x = -0.1 while the character's centre is at 0.3, so a ray
        // down from the centre misses it.
        auto& roof = rig.Box("Floor", {-0.1f - 5, -0.5f}, {10, 1});
        // This box spans -0.2 to -0.1, inside the first roof's width. It adds a second floor
        // contact without putting ground under the feet.
        if (c.secondFloor) rig.Box("Floor", {-0.15f, -0.5f}, {0.1f, 1});
        rig.player->walkforce = 0;
        ASSERT_TRUE(rig.StepsUntil([&] { return !rig.player->_touchingColliders.empty(); }, 20));
        const Vec2 before = rig.PlayerAt();
        rig.Steps();
        ASSERT_TRUE(rig.player->onFloor);
        ASSERT_FALSE(rig.player->feetHit);
        const Vec2 after = rig.PlayerAt();
        if (c.lifted) {
            // The lift moves the character 2 forward and to 3 above the roof's centre: -0.5 + 3 =
            // 2.5.
            EXPECT_NEAR(after.x, before.x + 2, 0.05f);
            EXPECT_NEAR(after.y, roof.transform().position().y + 3, 0.05f);
        } else {
            EXPECT_NEAR(after.x, before.x, 0.05f);
            EXPECT_NEAR(after.y, before.y, 0.05f);
        }
    }
}

// Times on a 1/64 s step are exact, so a press can last exactly the hold time.
TEST_F(RunnerRig, PressOfExactlyTheHoldTimeIsAHold) {
    // 15 steps last 0.234 s, under the 0.25 s hold time, and 16 last exactly 0.25 s, which already
    // counts as a hold.
    struct Case {
        int steps;
        bool hold;
    } cases[] = {{15, false}, {16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Rig rig({.playerAt = {0, 30}, .gravity = 0, .step = 1.0f / 64});
        rig.button->timerLength = 0.25f;
        rig.Steps(3);
        rig.player->canJump = true;  // in the air after a swing: a tap flips
        rig.button->ButtonDown();
        rig.Steps(c.steps);
        EXPECT_EQ(rig.player->buttonHeld, c.hold);
        EXPECT_EQ(rig.button->heldTime, c.steps / 64.0f);
        rig.button->ButtonUp();
        EXPECT_EQ(rig.player->counters().flips, c.hold ? 0 : 1);
    }
}

TEST_F(RunnerRig, PressAndReleaseBetweenStepsIsJudgedByThePreviousPress) {
    // No step runs between the second press and its release, so the held time still comes from the
    // press before. After 20 steps the quick press is judged a hold and does not flip; after 3 it
    // is a tap and does.
    struct Case {
        int previousSteps;
        bool tap;
    } cases[] = {{20, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousSteps);
        Rig rig({.playerAt = {0, 30}, .gravity = 0});
        rig.Steps(2);
        rig.button->ButtonDown();
        rig.Steps(c.previousSteps);
        rig.button->ButtonUp();
        rig.Steps(2);
        rig.player->canJump = true;
        // Counted from here so that the earlier press cannot affect the result.
        const int flips = rig.player->counters().flips;
        rig.button->ButtonDown();
        rig.button->ButtonUp();
        EXPECT_EQ(rig.player->counters().flips - flips, c.tap ? 1 : 0);
    }
}

}  // namespace
}  // namespace gameplay
