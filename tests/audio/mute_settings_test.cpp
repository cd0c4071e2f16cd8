// The music and effects mute settings: the four states, the menu's indicators and persistence.
#include <gtest/gtest.h>

#include <functional>

#include "audio/general_ui_audio_script.h"
#include "audio/metronome_script.h"
#include "flow/menu_script.h"
#include "platform/core/preferences.h"
#include "tests/audio/audio_fixture.h"

namespace {

using skyswing::GeneralUIAudioScript;

class MuteTest : public audiotest::AudioSceneTest {
protected:
    // The camera with its settings component and the menu with its two indicators, started.
    void Build(float musicLevel) {
        mixer->SetFloat("volumeMX", musicLevel);
        auto& menuObject = scene->CreateObject("Menu");
        menu = &menuObject.AddComponent<skyswing::MenuScript>();
        menu->musicMute = &scene->CreateObject("MusicMuted", &menuObject);
        menu->SFXMute = &scene->CreateObject("SFXMuted", &menuObject);
        menu->musicMute->SetActive(false);
        menu->SFXMute->SetActive(false);
        auto& camera = scene->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<skyswing::MetronomeScript>().time = 1.0f / 60;
        settings = &camera.AddComponent<GeneralUIAudioScript>();
        settings->mixer = mixer;
        Frames(1);
    }
    // Lets the 0.2 s fades end.
    void Settle() { Frames(20); }

    skyswing::MenuScript* menu = nullptr;
    GeneralUIAudioScript* settings = nullptr;
};

TEST_F(MuteTest, TheFourStatesInTheOrderAPlayerPressesThem) {
    Build(-3);
    EXPECT_NEAR(settings->mxVolume, std::pow(10.0f, -3.0f / 20), 1e-5);
    struct Step {
        std::function<void(GeneralUIAudioScript&)> press;
        float music, effects;
        bool musicIndicator, effectsIndicator;  // what the player sees: music muted, effects muted
    };
    const Step steps[] = {
        {&GeneralUIAudioScript::MuteSFX, -6.0206f, -80, false, true},  // music only: the music at half
        {&GeneralUIAudioScript::MuteMX, -80, -80, true, true},         // silent
        {&GeneralUIAudioScript::MuteSFX, -80, 0, true, false},         // effects only
        {&GeneralUIAudioScript::MuteMX, -3, 0, false, false},          // both on: the level found at start
    };
    for (const Step& s : steps) {
        s.press(*settings);
        Settle();
        EXPECT_NEAR(Param("volumeMX"), s.music, 0.01);
        EXPECT_NEAR(Param("volumeSFX"), s.effects, 0.01);
        // The setting flips the indicator of the other field: the scene wires them crosswise.
        EXPECT_EQ(menu->SFXMute->activeSelf(), s.musicIndicator);
        EXPECT_EQ(menu->musicMute->activeSelf(), s.effectsIndicator);
    }
}

TEST_F(MuteTest, TheMusicLevelFoundAtStartIsClampedToTheGainRange) {
    for (float level : {6.0f, -100.0f}) {
        DropScene();
        NewScene();
        Build(level);
        settings->MuteMX();
        Settle();
        settings->MuteMX();
        Settle();
        EXPECT_NEAR(Param("volumeMX"), level > 0 ? 0 : -80, 0.01);
    }
}

TEST_F(MuteTest, TheSettingsComeBackOnTheNextLaunch) {
    Build(0);
    settings->MuteMX();
    Settle();
    EXPECT_EQ(platform::Preferences::GetString(GeneralUIAudioScript::kMusicMutedKey), "1");
    DropScene();
    platform::Preferences::Reload();

    NewScene();
    Build(0);
    EXPECT_TRUE(settings->muteMX);
    EXPECT_FALSE(settings->muteSFX);
    EXPECT_TRUE(menu->SFXMute->activeSelf());
    Settle();
    EXPECT_NEAR(Param("volumeMX"), -80, 0.01);
    EXPECT_NEAR(Param("volumeSFX"), 0, 0.01);
}

}  // namespace
