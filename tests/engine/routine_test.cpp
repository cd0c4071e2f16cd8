#include <gtest/gtest.h>

#include "platform/loop/frame_loop.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

struct Waiter : Component {
    int gameDone = 0, realDone = 0, zeroDone = 0;
    long zeroFrame = -1, startFrame = -1;
    Routine Game(float s) {
        co_await WaitSeconds{s};
        ++gameDone;
    }
    Routine Real(float s) {
        co_await WaitRealSeconds{s};
        ++realDone;
    }
    Routine Zero() {
        startFrame = time().frameCount;
        co_await WaitSeconds{0};
        zeroFrame = time().frameCount;
        ++zeroDone;
    }
};

struct Released {
    int* count;
    ~Released() { ++*count; }
};

Routine Hold(int* released, float seconds) {
    const Released holds{released};
    if (seconds > 0) co_await WaitSeconds{seconds};
}

// One waiter in a running scene, one frame in.
struct RoutinesTest : testing::Test {
    Scene scene;
    Waiter& w = scene.CreateObject("w").AddComponent<Waiter>();
    FrameLoop loop{scene};
    RoutinesTest() { loop.RunFrame(1.0 / 60); }
};

}  // namespace

// However a routine ends (stopped, finished as it starts, finished after a wait), the next
// frame's sweep lets go of its code and what that holds; one still waiting keeps it.
TEST_F(RoutinesTest, EndedRoutinesLetGoOfTheirCodeByTheNextFrame) {
    int released = 0;
    w.StartRoutine(Hold(&released, 10));
    const int stopped = w.StartRoutine(Hold(&released, 10));
    loop.RunFrame(1.0 / 60);
    w.StopRoutine(stopped);
    loop.RunFrame(1.0 / 60);
    EXPECT_EQ(released, 1);
    w.StartRoutine(Hold(&released, 0));
    loop.RunFrame(1.0 / 60);
    EXPECT_EQ(released, 2);
    w.StartRoutine(Hold(&released, 0.05f));
    for (int i = 0; i < 6; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_EQ(released, 3);
    EXPECT_EQ(scene.RoutineCount(), 1);
    // The one still waiting holds `released`, which ends with this test, before the scene does.
    w.StopAllRoutines();
    loop.RunFrame(1.0 / 60);
    EXPECT_EQ(released, 4);
}

TEST_F(RoutinesTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsRunOn) {
    scene.time().timeScale = 0;
    w.StartRoutine(w.Game(1));
    w.StartRoutine(w.Real(1));
    for (int i = 0; i < 120; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_EQ(w.gameDone, 0);
    EXPECT_EQ(w.realDone, 1);
    EXPECT_EQ(loop.physicsSteps(), 0);  // one frame of 1/60 s ran no step of 1/50 s
    scene.time().timeScale = 1;
    for (int i = 0; i < 61; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_EQ(w.gameDone, 1);
}

TEST_F(RoutinesTest, AZeroSecondWaitResumesOnALaterFrame) {
    w.StartRoutine(w.Zero());
    EXPECT_EQ(w.zeroDone, 0);
    loop.RunFrame(1.0 / 60);
    EXPECT_EQ(w.zeroDone, 1);
    EXPECT_EQ(w.zeroFrame, w.startFrame + 1);
}

TEST(Routines, StopWhenTheOwnerIsRemovedOrDeactivated) {
    Scene scene;
    auto& a = scene.CreateObject("a").AddComponent<Waiter>();
    auto& b = scene.CreateObject("b").AddComponent<Waiter>();
    FrameLoop loop(scene);
    loop.RunFrame(1.0 / 60);
    a.StartRoutine(a.Game(0.1f));
    b.StartRoutine(b.Game(0.1f));
    int invoked = 0;
    b.Invoke([&] { ++invoked; }, 0.05f);
    a.gameObject().SetActive(false);
    scene.Destroy(b.gameObject());
    for (int i = 0; i < 30; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_EQ(a.gameDone, 0);
    EXPECT_EQ(invoked, 0);
    EXPECT_EQ(scene.RoutineCount(), 0);
}

TEST_F(RoutinesTest, InvokeCallsAfterTheDelay) {
    int invoked = 0;
    w.Invoke([&] { ++invoked; }, 0.5f);
    for (int i = 0; i < 29; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_EQ(invoked, 0);
    for (int i = 0; i < 3; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_EQ(invoked, 1);
}
