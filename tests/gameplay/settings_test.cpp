/*
 * Sends clicks, keys, touches and controller presses into a built game and checks what the
 * settings do to the clock, the mixer, the rope's look and the hold button. The fixture builds the
 * scene and connects its input before each test, which then opens the settings or starts a run.
 * The settings outlive the scene: GameSettings holds the current values and Preferences the stored
 * ones, so a test can drop the scene, build another and expect the same choices. A speed chosen
 * during a pause is kept and reaches the clock when play resumes.
 */
#include <SDL.h>

#include <filesystem>

#include "app/frontend.h"
#include "app/key_bindings.h"
#include "audio/volume_settings_script.h"
#include "flow/game_settings.h"
#include "flow/settings_menu.h"
#include "platform/core/preferences.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/ui_focus.h"
#include "platform/render/shape_renderer.h"
#include "platform/ui/input_hint.h"
#include "player/rope.h"
#include "platform/ui/ui_components.h"
#include "stats/local_analytics.h"
#include "tests/support/routed_game.h"
#include "tests/support/virtual_pad.h"

namespace gameplay {
namespace {

using skyswing::GameSettings;

class SettingsTest : public RoutedGameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BuildAndRoute();
    }
    // Relies on the naming of the screen's objects: the row "Music" shows its value in
    // "MusicValue".
    [[nodiscard]] std::string Shown(const std::string& row) const {
        return Object(row + "Value").GetComponent<platform::Text>()->text;
    }
};

}  // namespace

TEST_F(SettingsTest, ClickedSettingsApplyAtOnceAndHoldAcrossALaunch) {
    EXPECT_FALSE(Active("SettingsPanel"));
    Click("SettingsButton");
    ASSERT_TRUE(Active("SettingsPanel"));
    Click("MusicDown");
    Click("MusicDown");
    Click("TapToHoldUp");
    Click("GameSpeedDown");
    // On an on/off row the up button turns the value over, so here it switches statistics off.
    Click("StatisticsUp");
    EXPECT_EQ(Shown("Music"), "80");
    EXPECT_EQ(Shown("Statistics"), "OFF");
    EXPECT_FALSE(skyswing::AnalyticsEnabled());
    EXPECT_EQ(Shown("TapToHold"), "ON");
    EXPECT_EQ(Shown("GameSpeed"), "85%");
    EXPECT_EQ(GameSettings::Current().musicVolume, 80);
    EXPECT_FLOAT_EQ(scene().time().timeScale, 0.85f);
    const auto& mixer = scene().FindObjectOfType<skyswing::VolumeSettingsScript>(true)->mixer;
    EXPECT_FLOAT_EQ(mixer->GroupVolume(mixer->FindGroup("Music")), 0.8f);
    // The effects group is the control: turning the music down must leave it at full volume.
    EXPECT_FLOAT_EQ(mixer->GroupVolume(mixer->FindGroup("SFX")), 1);
    // A click on the dimmed menu behind does not start the game.
    Click("StartButton");
    EXPECT_FALSE(gm->gameStarted);
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(Active("SettingsPanel"));

    // A new launch on the same data folder.
    DropScene();
    // Has to come before the rebuild, so that the new scene gets its values from the data folder
    // and not from memory.
    ForgetPreferences();
    BuildAndRoute();
    EXPECT_EQ(GameSettings::Current().musicVolume, 80);
    EXPECT_TRUE(GameSettings::Current().tapToHold);
    EXPECT_EQ(Shown("Music"), "80");
    EXPECT_FLOAT_EQ(scene().time().timeScale, 0.85f);
}

TEST_F(SettingsTest, ArrowKeysWalkTheScreenAndEnterSteps) {
    Click("SettingsButton");
    Key(SDLK_DOWN);  // the first control takes the highlight: the music row's step down
    ASSERT_EQ(platform::FocusedControl(scene(), {}), Object("MusicDown").GetComponent<platform::UIButton>());
    // Right moves from the step down to the step up, and the two moves down keep to that column,
    // which is why the highlight ends on FullscreenUp.
    Key(SDLK_RIGHT);
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    EXPECT_EQ(platform::FocusedControl(scene(), {}), Object("FullscreenUp").GetComponent<platform::UIButton>());
    Key(SDLK_RETURN);
    EXPECT_TRUE(GameSettings::Current().fullscreen);
    // The choice must also reach the scene's time object, not just the settings.
    EXPECT_TRUE(scene().time().fullscreen);
    // Walking past the last row stays inside the screen.
    for (int i = 0; i < 12; ++i) Key(SDLK_DOWN);
    // Twelve moves are more than the rows left, so the highlight has to stop on the back button
    // without wrapping round or leaving the panel.
    EXPECT_EQ(platform::FocusedControl(scene(), {}), Object("SettingsBackButton").GetComponent<platform::UIButton>());
    Key(SDLK_RETURN);
    EXPECT_FALSE(Active("SettingsPanel"));
}

TEST_F(SettingsTest, HintsNameWhatToPressOnTheDeviceUsedLast) {
    Click("SettingsButton");
    // Looks the text up anew on each call, since the hint changes with the device. Any expected
    // word names the way to leave the screen, not the input just used: after Down it says ESC.
    auto hint = [this] { return Object("SettingsBackButtonHint").GetComponent<platform::Text>()->text; };
    EXPECT_EQ(hint(), "CLICK");
    Key(SDLK_DOWN);
    EXPECT_EQ(hint(), "ESC");
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, so 0.5 is its middle.
    finger.tfinger.x = finger.tfinger.y = 0.5f;
    router_->HandleEvent(finger);
    EXPECT_EQ(hint(), "TAP");
}

TEST_F(SettingsTest, HighContrastRestylesTheAnchorsAndTheReticleAtOnce) {
    skyswing::InstallGameArt();
    auto* rope = scene().FindObjectOfType<skyswing::Rope>(true);
    Click("SettingsButton");
    Click("HighContrastUp");
    EXPECT_EQ(rope->regularSprite, "reticle/regular_hc");
    EXPECT_EQ(platform::ShapeStyles::Get("Anchor").fillSprite, "tile/anchor_hc");
    EXPECT_EQ(platform::ShapeStyles::Get("Floor").fillSprite, "tile/floor");  // styles without a contrast look
    Click("HighContrastUp");
    // The first click was checked on the sprite the rope keeps for its regular look; this one is
    // checked on the sprite being shown, so the change must reach the renderer too.
    EXPECT_EQ(rope->sprite->sprite, "reticle/regular");
    EXPECT_EQ(platform::ShapeStyles::Get("Anchor").fillSprite, "tile/anchor");
}

TEST_F(SettingsTest, TapToHoldAttachesOnOnePressAndLetsGoOnTheNext) {
    GameSettings s;
    s.tapToHold = true;
    // Applied before the run starts, so the first press is already handled in this mode.
    GameSettings::Apply(s);
    StartRun();
    auto click = [this](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 400;
        e.button.y = 400;
        router_->HandleEvent(e);
    };
    click(SDL_MOUSEBUTTONDOWN);
    click(SDL_MOUSEBUTTONUP);
    Seconds(0.5);
    EXPECT_TRUE(player->buttonHeld) << "the release did not end the hold";
    // No release follows this press, so letting go must come from the press itself. buttonDown is
    // false as well, although the mouse button is still down.
    click(SDL_MOUSEBUTTONDOWN);
    Frames(1);
    EXPECT_FALSE(player->buttonHeld);
    EXPECT_FALSE(player->buttonDown);
}

TEST_F(SettingsTest, ASpeedChosenWhilePausedTakesOverWhenPlayResumes) {
    StartRun();
    Seconds(1);
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(gm->paused);
    Click("PauseSettingsButton");
    Click("GameSpeedDown");
    Click("GameSpeedDown");
    // Writing the new speed to the clock here would set the paused game moving.
    EXPECT_EQ(scene().time().timeScale, 0);  // still paused
    Key(SDLK_ESCAPE);  // closes the settings, and only them
    EXPECT_TRUE(gm->paused);
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(gm->paused);
    // Two steps of 15% down from full speed give 0.7.
    EXPECT_FLOAT_EQ(scene().time().timeScale, 0.7f);
}

TEST_F(SettingsTest, UnpluggingAControllerPausesTheRun) {
    VirtualPad pad([this] { Pump(); });
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    StartRun();
    Seconds(1);  // the HUD, with its pause control, slides in
    EXPECT_FALSE(gm->paused);
    pad.Unplug();
    // The pause is looked for after a frame has run with the controller gone.
    Frames(1);
    EXPECT_TRUE(gm->paused);
}

TEST_F(SettingsTest, AfterAPauseTheControllersAHoldsTheRopeAgainThoughTheDpadHadLitThePauseControl) {
    VirtualPad pad([this] { Pump(); });
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    // The callback runs a frame as part of each press, so the game gets to see it.
    auto press = [&](SDL_GameControllerButton b) { pad.Press(b, [this] { Frames(1); }); };
    StartRun();
    Seconds(1);  // the HUD, with its pause control, slides in
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_NE(platform::FocusedControl(scene(), {}), nullptr);
    press(SDL_CONTROLLER_BUTTON_A);  // the lit control takes it, as Enter would
    ASSERT_TRUE(gm->paused);
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_FALSE(gm->paused);
    // With the highlight still on the pause control, the next A would press it and pause again, as
    // the first one did.
    EXPECT_EQ(platform::FocusedControl(scene(), {}), nullptr);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(gm->paused);
}

// The README's picture of the screen, drawn by the headless renderer.
TEST_F(SettingsTest, DrawsTheSettingsScreen) {
    Click("SettingsButton");
    Click("EffectsDown");
    Click("HighContrastUp");
    const std::string path = std::string(SKYSWING_BINARY_DIR) + "/render_shots/settings.png";
    // The folder may not exist yet in a new build tree.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    // Passes once the picture is saved; its contents are not compared with anything.
    ASSERT_TRUE(skyswing::SaveScreenshot(scene(), 0, path, {}, error)) << error;
}

TEST_F(SettingsTest, StoredValuesThatCannotBeReadAsDefaults) {
    // The stored values are a word, a volume above the range, a number that is not an accepted
    // speed, and a 2 for an on/off setting.
    struct Case {
        const char* key;
        const char* stored;
    } cases[] = {{"musicVolume", "loud"}, {"musicVolume", "140"}, {"gameSpeed", "50"}, {"tapToHold", "2"}};
    for (const auto& c : cases) {
        platform::Preferences::SetString(c.key, c.stored);
        // Current keeps the values read earlier, so the bad one has no effect until a reload.
        GameSettings::Reload();
        // Comparing the whole struct also shows that one bad value leaves the other settings at
        // their defaults.
        EXPECT_EQ(GameSettings::Current(), GameSettings{}) << c.key << " = " << c.stored;
        // Removed so that the next case has a single bad value to deal with.
        platform::Preferences::DeleteKey(c.key);
    }
}

}  // namespace gameplay
