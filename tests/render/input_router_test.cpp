#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/sdl/input_router.h"
#include "scene/ui_kit.h"

using namespace platform;

namespace {

// A screen with a pause control at the top right and the game's hold control at the bottom
// right; every callback appends to one log.
struct InputFixture : ::testing::Test {
    Scene scene;
    InputRouter router{scene};
    std::vector<std::string> log;
    UIButton* pause = nullptr;
    UIButton* hold = nullptr;
    const Vec2 onPause{1280 - 30 - 42, 30 + 42};
    const Vec2 onHold{1280 - 40 - 85, 720 - 40 - 85};
    const Vec2 elsewhere{400, 400};

    void SetUp() override {
        auto& canvas = skyswing::ui::FullScreen(scene, nullptr, "Canvas");
        pause = &skyswing::ui::Control(scene, &canvas, "Pause", {{1, 0}, {-30, 30}, {84, 84}}, "ui/pause", "",
                                       [this] { log.push_back("pause click"); });
        pause->onPointerDown = [this] { log.push_back("pause down"); };
        pause->onPointerUp = [this] { log.push_back("pause up"); };
        auto& holdObject = skyswing::ui::Panel(scene, &canvas, "Hold", {{1, 1}, {-40, -40}, {170, 170}});
        skyswing::ui::AddImage(holdObject, "ui/hold").raycastTarget = true;
        hold = &holdObject.AddComponent<UIButton>();
        hold->onPointerDown = [this] { log.push_back("hold down"); };
        hold->onPointerUp = [this] { log.push_back("hold up"); };
        router.holdControl = [this] { return hold; };
        router.onKey = [this](const std::string& key) { log.push_back("key " + key); };
        router.onToggleFullscreen = [this] { log.push_back("fullscreen"); };
        router.onToggleDebug = [this] { log.push_back("debug"); };
        router.SetScreen({1280, 720}, {1280, 720});
    }

    static SDL_Event Key(SDL_Keycode code, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Mouse(bool down, Vec2 p, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = static_cast<Sint32>(p.x);
        e.button.y = static_cast<Sint32>(p.y);
        return e;
    }
    static SDL_Event Finger(bool down, SDL_FingerID id, Vec2 p) {
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / 1280;
        e.tfinger.y = p.y / 720;
        return e;
    }
    using V = std::vector<std::string>;
};

}  // namespace

TEST_F(InputFixture, PressesAnywhereFromEveryPointerHoldTheHoldControl) {
    router.HandleEvent(Mouse(true, elsewhere));
    router.HandleEvent(Mouse(false, elsewhere));
    router.HandleEvent(Finger(true, 7, elsewhere));
    router.HandleEvent(Finger(false, 7, {10, 10}));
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
    router.HandleEvent(Finger(false, 3, elsewhere));
    EXPECT_EQ(log, (V{"pause down", "pause up"}));
}

TEST_F(InputFixture, SwitchedOffControlsLetThePressThroughToTheHold) {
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
        router.Press({InputRouter::Source::Mouse, 0}, onPause);
        router.Release({InputRouter::Source::Mouse, 0}, onPause);
        EXPECT_EQ(log, (V{"hold down", "hold up"})) << c.what;
        c.set(true);
    }
}

TEST_F(InputFixture, SpaceHoldsIgnoringKeyRepeatAndOtherKeysGoToTheGame) {
    router.HandleEvent(Key(SDLK_SPACE, true));
    router.HandleEvent(Key(SDLK_SPACE, true, true));
    router.HandleEvent(Key(SDLK_SPACE, true, true));
    router.HandleEvent(Key(SDLK_SPACE, false));
    router.HandleEvent(Key(SDLK_RETURN, true));
    router.HandleEvent(Key(SDLK_RETURN, true, true));
    router.HandleEvent(Key(SDLK_ESCAPE, true));
    router.HandleEvent(Key(SDLK_ESCAPE, false));
    router.HandleEvent(Key(SDLK_F11, true));
    router.HandleEvent(Key(SDLK_RETURN, true, false, KMOD_LALT));
    router.HandleEvent(Key(SDLK_F3, true));
    EXPECT_EQ(log, (V{"hold down", "hold up", "key Return", "key Escape", "fullscreen", "fullscreen", "debug"}));
}

TEST_F(InputFixture, OverlappingPressesHoldOnceUntilTheLastIsReleased) {
    router.HandleEvent(Key(SDLK_SPACE, true));
    router.HandleEvent(Finger(true, 1, elsewhere));
    router.HandleEvent(Key(SDLK_SPACE, false));
    EXPECT_EQ(log, (V{"hold down"}));
    router.HandleEvent(Finger(false, 1, elsewhere));
    EXPECT_EQ(log, (V{"hold down", "hold up"}));
    // A release without a press does nothing.
    router.HandleEvent(Finger(false, 9, elsewhere));
    EXPECT_EQ(log, (V{"hold down", "hold up"}));
}

TEST_F(InputFixture, LosingFocusReleasesEveryPressWithoutClicking) {
    router.HandleEvent(Mouse(true, onPause));
    router.HandleEvent(Finger(true, 2, elsewhere));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    router.HandleEvent(focus);
    EXPECT_EQ(log, (V{"pause down", "hold down", "pause up", "hold up"}));
    EXPECT_FALSE(router.holding());
    // The releases that come later find nothing left to release.
    router.HandleEvent(Mouse(false, onPause));
    router.HandleEvent(Finger(false, 2, elsewhere));
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(InputFixture, TheReleaseReachesTheHoldControlEvenIfSwitchedOffMeanwhile) {
    router.HandleEvent(Mouse(true, elsewhere));
    hold->gameObject().SetActive(false);  // the game-over screen takes the button away
    router.HandleEvent(Mouse(false, elsewhere));
    EXPECT_EQ(log, (V{"hold down", "hold up"}));
    // While it is away, presses hold nothing.
    log.clear();
    router.HandleEvent(Mouse(true, elsewhere));
    router.HandleEvent(Mouse(false, elsewhere));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputFixture, TouchEchoesOfTheMouseAreIgnoredAndHighDpiPointsAreScaled) {
    router.HandleEvent(Mouse(true, elsewhere, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(log.empty());
    // A 640 x 360 window over a 1280 x 720 drawable: window points are half the pixels.
    router.SetScreen({1280, 720}, {640, 360});
    router.HandleEvent(Mouse(true, onPause * 0.5f));
    router.HandleEvent(Mouse(false, onPause * 0.5f));
    EXPECT_EQ(log, (V{"pause down", "pause up", "pause click"}));
}
