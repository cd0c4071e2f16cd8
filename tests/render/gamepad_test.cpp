#include <SDL.h>

#include "platform/sdl/ui_focus.h"
#include "tests/render/input_fixture.h"

using namespace platform;

namespace {

// A controller plugged in through SDL's virtual joystick, its events fed to the router as the
// window's loop would.
struct GamepadFixture : InputFixture {
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    std::vector<std::string> unplugged;

    void SetUp() override {
        InputFixture::SetUp();
        router.onControllerUnplugged = [this] { log.push_back("unplugged"); };
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        Pump();
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
    }
    void TearDown() override {
        if (device >= 0 && SDL_JoystickIsVirtual(device)) SDL_JoystickDetachVirtual(device);
        Pump();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) router.HandleEvent(e);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        Pump();
    }
    // `amount` of the trigger's travel; the virtual stick's full axis range spans the trigger's.
    void Trigger(float amount) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                   static_cast<Sint16>(amount * 65535 - 32768));
        Pump();
    }
    void Unplug() {
        SDL_JoystickDetachVirtual(device);
        device = -1;
        Pump();
    }
};

}  // namespace

TEST_F(GamepadFixture, TheAButtonAndTheTriggerHoldAndStartAndDpadAreKeys) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Trigger(0.7f);
    Trigger(0.4f);  // between the release and press points: still held
    Trigger(0.1f);
    Button(SDL_CONTROLLER_BUTTON_START, true);
    Button(SDL_CONTROLLER_BUTTON_START, false);
    Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(log, (V{"hold down", "hold up", "hold down", "hold up", "key Escape", "key Escape"}));
    EXPECT_EQ(router.lastDevice(), InputRouter::Device::Gamepad);
}

TEST_F(GamepadFixture, WithTheHoldControlAwayTheDpadMovesTheHighlightAndAClicksIt) {
    hold->gameObject().SetActive(false);  // a menu is up
    Button(SDL_CONTROLLER_BUTTON_A, true);  // nothing focused yet: Enter goes to the game
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(log, (V{"key Return"}));
    log.clear();
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(FocusedControl(scene, {}), pause);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(log, (V{"key Down", "pause click"}));
    // A pointer in use again takes the highlight away.
    router.HandleEvent(Mouse(true, elsewhere));
    EXPECT_EQ(FocusedControl(scene, {}), nullptr);
}

TEST_F(GamepadFixture, UnpluggingReleasesTheHoldThenReportsIt) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Unplug();
    EXPECT_EQ(log, (V{"hold down", "hold up", "unplugged"}));
}
