#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/anim/curve.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

using namespace platform;

TEST(Curve, EvaluatesHermiteSegmentsAndClampsOutsideTheKeys) {
    Curve flat({{0, 1, 0, 0}, {1, 3, 0, 0}});
    EXPECT_FLOAT_EQ(flat.Evaluate(-5), 1);
    EXPECT_FLOAT_EQ(flat.Evaluate(5), 3);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 2);
    Curve line({{0, 0, 1, 1}, {2, 2, 1, 1}});
    EXPECT_NEAR(line.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);
}

TEST(Animator, TakesTriggerAndExitTimeTransitionsAndFiresEvents) {
    auto ctrl = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.states = {{"Idle", 1, true, {}}, {"Flip", 0.5f, false, {{0.5f, "Halfway"}}}, {"Run", 1, true, {}}};
    layer.transitions = {{"*", "Flip", "Flip", -1}, {"Flip", "Run", "", 1}};
    ctrl->layers.push_back(layer);
    Scene scene;
    auto& anim = scene.CreateObject("a").AddComponent<Animator>();
    anim.controller = ctrl;
    int halfway = 0;
    anim.BindEvent("Halfway", [&] { ++halfway; });
    scene.Load();
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    anim.SetTrigger("Flip");
    anim.Advance(0.01f);
    EXPECT_EQ(anim.CurrentStateName(), "Flip");
    EXPECT_FALSE(anim.IsTriggerSet("Flip"));
    anim.Advance(0.3f);
    EXPECT_EQ(halfway, 1);
    anim.Advance(0.3f);
    EXPECT_EQ(anim.CurrentStateName(), "Run");
    anim.Play("Flip", -1, 0);
    EXPECT_EQ(anim.CurrentStateName(), "Flip");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0);
}

// A looping state with nothing to fire and no trigger set only moves its clock; it must wrap
// exactly as a state with events does, and an exit on time alone still leaves an event-less state.
TEST(Animator, QuietStatesKeepTheSameClockAndStillLeaveOnExitTime) {
    auto ctrl = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.states = {{"Spin", 0.7f, true, {}}, {"Pulse", 0.3f, false, {}}, {"Idle", 1, true, {}}};
    layer.transitions = {{"Spin", "Pulse", "Pulse", -1}, {"Pulse", "Idle", "", 1}};
    ctrl->layers.push_back(layer);
    Scene scene;
    auto& anim = scene.CreateObject("a").AddComponent<Animator>();
    anim.controller = ctrl;
    scene.Load();
    float clock = 0;
    for (int i = 0; i < 500; ++i) {
        anim.Advance(1.0f / 60);
        clock += 1.0f / 60;
        while (clock > 0.7f) clock -= 0.7f;
    }
    EXPECT_EQ(anim.CurrentStateName(), "Spin");
    EXPECT_EQ(anim.NormalizedTime(), clock / 0.7f);
    anim.SetTrigger("Pulse");
    anim.Advance(0.01f);
    EXPECT_EQ(anim.CurrentStateName(), "Pulse");
    anim.Advance(0.31f);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
}

// A quiet frame reads the state's length and looping from the layer; a new controller, a played
// state or a frame's own transition must each bring those up to date.
TEST(Animator, QuietClockFollowsTheStateAndControllerItIsIn) {
    auto make = [](float spinLength) {
        auto ctrl = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        layer.states = {{"Spin", spinLength, true, {}}, {"Hold", 0.25f, false, {}}};
        layer.transitions = {{"Spin", "Hold", "Hold", -1}};
        ctrl->layers.push_back(layer);
        return ctrl;
    };
    Scene scene;
    auto& anim = scene.CreateObject("a").AddComponent<Animator>();
    anim.controller = make(0.5f);
    scene.Load();
    anim.Advance(0.4f);
    anim.controller = make(0.3f);
    anim.Advance(0.0f);  // 0.4 s into a 0.3 s loop wraps
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), (0.4f - 0.3f) / 0.3f);
    anim.Play("Hold");
    anim.Advance(1.0f);  // a state that does not loop keeps counting past its end
    EXPECT_EQ(anim.CurrentStateName(), "Hold");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 4.0f);
    anim.Play("Spin");
    anim.SetTrigger("Hold");
    anim.Advance(0.1f);
    EXPECT_EQ(anim.CurrentStateName(), "Hold");
    anim.Advance(0.5f);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 2.0f);
}

// Transitions look triggers up by their place in the controller; a trigger set before the
// controller is read, reset by name, or set under another controller must count as by name.
TEST(Animator, TriggersCountByNameWhenSetBeforeLoadResetOrCarriedToAnotherController) {
    auto make = [](const char* trigger) {
        auto ctrl = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        layer.states = {{"Idle", 1, true, {}}, {"Go", 1, true, {}}};
        layer.transitions = {{"Idle", "Go", trigger, -1}};
        ctrl->layers.push_back(layer);
        return ctrl;
    };
    struct Case {
        const char* name;
        bool setBeforeLoad, resetAfter, swapController;
        const char* expected;
    };
    for (const Case& c : {Case{"set before load", true, false, false, "Go"},
                          Case{"set then reset", false, true, false, "Idle"},
                          Case{"set under a controller without it", false, false, true, "Go"}}) {
        Scene scene;
        auto& anim = scene.CreateObject("a").AddComponent<Animator>();
        anim.controller = make(c.swapController ? "Other" : "Jump");
        if (c.setBeforeLoad) anim.SetTrigger("Jump");
        scene.Load();
        anim.Advance(0.01f);
        if (!c.setBeforeLoad) anim.SetTrigger("Jump");
        if (c.resetAfter) anim.ResetTrigger("Jump");
        if (c.swapController) anim.controller = make("Jump");
        anim.Advance(0.01f);
        EXPECT_EQ(anim.CurrentStateName(), c.expected) << c.name;
        EXPECT_EQ(anim.IsTriggerSet("Jump"), false) << c.name;
    }
}
