/*
 * Feeds mouse, touch, keyboard and window events to the router and checks the exact sequence of
 * callbacks. A press goes to the control under it, or else to the hold control, and its release
 * goes to whichever control took the press. Holds from several sources merge into one, so the
 * order of presses and releases within a test matters. Clearing the log between steps separates
 * one expectation from the next but leaves the router's own state as it was.
 */
#include "tests/render/input_fixture.h"

using namespace platform;

TEST_F(InputFixture, PressesAnywhereFromEveryPointerHoldTheHoldControl) {
    router.HandleEvent(Mouse(true, elsewhere));
    router.HandleEvent(Mouse(false, elsewhere));
    router.HandleEvent(Finger(true, 7, elsewhere));
    // Released far from where it went down: the hold still ends, because the release is matched by
    // finger and not by position.
    router.HandleEvent(Finger(false, 7, {10, 10}));
    // A direct hit must log one hold down, not a second one for the press-anywhere rule.
    router.HandleEvent(Mouse(true, onHold));  // on the hold control itself
    router.HandleEvent(Mouse(false, onHold));
    EXPECT_EQ(log, (V{"hold down", "hold up", "hold down", "hold up", "hold down", "hold up"}));
}

TEST_F(InputFixture, PressesOverAControlGoToItAndClickOnlyWhenReleasedOverIt) {
    router.HandleEvent(Mouse(true, onPause));
    router.HandleEvent(Mouse(false, onPause));
    EXPECT_EQ(log, (V{"pause down", "pause up", "pause click"}));
    log.clear();
    // Released outside: the control hears the release but does not click, and nothing holds.
    router.HandleEvent(Finger(true, 3, onPause));
    // The hold control stays silent although the release lands on open screen, since the press
    // belonged to pause.
    router.HandleEvent(Finger(false, 3, elsewhere));
    EXPECT_EQ(log, (V{"pause down", "pause up"}));
}

TEST_F(InputFixture, SwitchedOffControlsLetThePressThroughToTheHold) {
    // The pause control's own image: as the cases show, either the image or the button being off
    // is enough to let a press through.
    Image* image = pause->gameObject().GetComponent<Image>();
    struct Case {
        const char* what;
        std::function<void(bool)> set;  // false switches the control's pointer input off
    } cases[] = {
        {"not interactable", [&](bool on) { pause->interactable = on; }},
        {"no raycast", [&](bool on) { image->raycastTarget = on; }},
        {"image disabled", [&](bool on) { image->SetEnabled(on); }},
        {"button disabled", [&](bool on) { pause->SetEnabled(on); }},
        {"inactive", [&](bool on) { pause->gameObject().SetActive(on); }},
    };
    for (auto& c : cases) {
        log.clear();
        c.set(false);
        // Calls the router directly with a pointer identity, skipping event translation. The point
        // is still over pause, so a hold in the log means pause was passed over.
        router.Press({InputRouter::Source::Mouse, 0}, onPause);
        router.Release({InputRouter::Source::Mouse, 0}, onPause);
        EXPECT_EQ(log, (V{"hold down", "hold up"})) << c.what;
        // Switched back on so that the next case tests its own switch alone.
        c.set(true);
    }
}

TEST_F(InputFixture, SpaceHoldsIgnoringKeyRepeatAndOtherKeysGoToTheGame) {
    router.HandleEvent(Key(SDLK_SPACE, true));
    // Repeats arrive with no key up between them; counting them as presses would leave the hold
    // down after the single release below.
    router.HandleEvent(Key(SDLK_SPACE, true, true));
    router.HandleEvent(Key(SDLK_SPACE, true, true));
    router.HandleEvent(Key(SDLK_SPACE, false));
    router.HandleEvent(Key(SDLK_RETURN, true));
    router.HandleEvent(Key(SDLK_RETURN, true, true));
    router.HandleEvent(Key(SDLK_ESCAPE, true));
    router.HandleEvent(Key(SDLK_ESCAPE, false));
    router.HandleEvent(Key(SDLK_F11, true));
    // With Alt held, Return toggles fullscreen and must not also reach the game as a key, so "key
    // Return" appears once in the log.
    router.HandleEvent(Key(SDLK_RETURN, true, false, KMOD_LALT));
    router.HandleEvent(Key(SDLK_F3, true));
    EXPECT_EQ(log, (V{"hold down", "hold up", "key Return", "key Escape", "fullscreen", "fullscreen", "debug"}));
}

TEST_F(InputFixture, OverlappingPressesHoldOnceUntilTheLastIsReleased) {
    router.HandleEvent(Key(SDLK_SPACE, true));
    router.HandleEvent(Finger(true, 1, elsewhere));
    // The finger still holds, so letting go of Space logs nothing; the hold ends with the last
    // press, whichever source began first.
    router.HandleEvent(Key(SDLK_SPACE, false));
    EXPECT_EQ(log, (V{"hold down"}));
    router.HandleEvent(Finger(false, 1, elsewhere));
    EXPECT_EQ(log, (V{"hold down", "hold up"}));
    // A release without a press does nothing.
    router.HandleEvent(Finger(false, 9, elsewhere));
    EXPECT_EQ(log, (V{"hold down", "hold up"}));
}

// Pause gets its release but no click, even though the mouse never left it: losing focus is not a
// deliberate release.
TEST_F(InputFixture, LosingFocusReleasesEveryPressWithoutClicking) {
    router.onFocusLost = [this] { log.push_back("focus lost"); };
    router.HandleEvent(Mouse(true, onPause));
    router.HandleEvent(Finger(true, 2, elsewhere));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    router.HandleEvent(focus);
    // The game hears of it first, so a pause comes before the presses are let go.
    EXPECT_EQ(log, (V{"pause down", "hold down", "focus lost", "pause up", "hold up"}));
    EXPECT_FALSE(router.holding());
    // The releases that come later find nothing left to release.
    router.HandleEvent(Mouse(false, onPause));
    router.HandleEvent(Finger(false, 2, elsewhere));
    // Five entries is the count already checked above, so the late releases added nothing.
    EXPECT_EQ(log.size(), 5u);
    // Minimizing is reported through the same callback. The last entry before this was "hold up",
    // so finding "focus lost" at the end proves a new call.
    focus.window.event = SDL_WINDOWEVENT_MINIMIZED;
    router.HandleEvent(focus);
    EXPECT_EQ(log.back(), "focus lost");
}

TEST_F(InputFixture, TheReleaseReachesTheHoldControlEvenIfSwitchedOffMeanwhile) {
    router.HandleEvent(Mouse(true, elsewhere));
    hold->gameObject().SetActive(false);  // the game-over screen takes the button away
    router.HandleEvent(Mouse(false, elsewhere));
    EXPECT_EQ(log, (V{"hold down", "hold up"}));
    // While it is away, presses hold nothing.
    log.clear();
    // The control is still inactive here, and the press has no other control beneath it to go to.
    router.HandleEvent(Mouse(true, elsewhere));
    router.HandleEvent(Mouse(false, elsewhere));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputFixture, TouchEchoesOfTheMouseAreIgnoredAndHighDpiPointsAreScaled) {
    router.HandleEvent(Mouse(true, elsewhere, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(log.empty());
    // A 640 x 360 window over a 1280 x 720 drawable: window points are half the pixels.
    router.SetScreen({1280, 720}, {640, 360});
    // Half of (1208, 72) is (604, 36), which the router must double to land on pause. Left
    // unscaled, it would miss pause, whose left edge is at 1166, and log a hold instead.
    router.HandleEvent(Mouse(true, onPause * 0.5f));
    router.HandleEvent(Mouse(false, onPause * 0.5f));
    EXPECT_EQ(log, (V{"pause down", "pause up", "pause click"}));
}
