/*
 * Plays the interface clips and turns two mute flags into fades of the music and effects levels. A
 * toggle flips its flag, lets ApplyState pick one of four states from the pair, and stores both
 * flags. Start has to read the mixer's music level before it replays stored settings, because
 * those toggles already start fades that use it.
 */
#include "audio/general_ui_audio_script.h"

#include <algorithm>
#include <cmath>

#include "audio/fade_mixer_group.h"
#include "flow/menu_script.h"
#include "platform/core/preferences.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

using platform::Preferences;

void GeneralUIAudioScript::Start() {
    source = gameObject().GetComponent<platform::AudioSource>();
    menu = scene().FindObjectOfType<MenuScript>();
    float level = 0;
    if (mixer) mixer->GetFloat("volumeMX", level);
    // Decibels to gain, held to the range StartFade accepts as a target: -6.0206 dB gives 0.5.
    // Without a mixer the level stays 0 dB, a gain of 1.
    mxVolume = std::clamp(std::pow(10.0f, level / 20.0f), 0.0001f, 1.0f);
    metronome = FindMetronome(*this);
    // The settings a player chose last time (the scene's until there are any) come back through
    // the same toggles a press uses, so the menu's indicators follow them.
    auto stored = [](const char* key, bool scene) { return Preferences::HasKey(key) ? Preferences::GetString(key) == "1" : scene; };
    // MuteMX flips the flag, so it may run only when the stored value differs: stored "1" against
    // false calls it once, and equal values start no fade.
    if (stored(kMusicMutedKey, muteMX) != muteMX) MuteMX();
    if (stored(kEffectsMutedKey, muteSFX) != muteSFX) MuteSFX();
}

void GeneralUIAudioScript::PlayClip(std::size_t index) {
    if (source && index < clipArray.size()) source->PlayOneShot(clipArray[index]);
}

void GeneralUIAudioScript::MuteMX() {
    muteMX = !muteMX;
    ApplyState();
    Remember();
    if (menu) menu->ToggleSFX();
}

void GeneralUIAudioScript::MuteSFX() {
    muteSFX = !muteSFX;
    ApplyState();
    Remember();
    if (menu) menu->ToggleMusic();
}

void GeneralUIAudioScript::Remember() const {
    Preferences::SetString(kMusicMutedKey, muteMX ? "1" : "0");
    Preferences::SetString(kEffectsMutedKey, muteSFX ? "1" : "0");
}

void GeneralUIAudioScript::ApplyState() {
    if (!muteMX && !muteSFX) BothAudio();
    else if (muteMX && !muteSFX) SFXAudio();
    else if (!muteMX) MXAudio();
    else NoAudio();
}

void GeneralUIAudioScript::BothAudio() {
    FadeAudio("volumeMX", 0.2f, mxVolume);
    FadeAudio("volumeSFX", 0.2f, 1);
}

void GeneralUIAudioScript::SFXAudio() {
    // StartFade raises a target of 0 to 0.0001, so muted means -80 dB.
    FadeAudio("volumeMX", 0.2f, 0);
    FadeAudio("volumeSFX", 0.2f, 1);
}

void GeneralUIAudioScript::MXAudio() {
    // A fixed 0.5, the same gain as the -6.0206 dB that MakeGameMixer gives the music.
    FadeAudio("volumeMX", 0.2f, 0.5f);
    FadeAudio("volumeSFX", 0.2f, 0);
}

void GeneralUIAudioScript::NoAudio() {
    FadeAudio("volumeMX", 0.2f, 0);
    FadeAudio("volumeSFX", 0.2f, 0);
}

void GeneralUIAudioScript::FadeAudio(const std::string& group, float duration, float target) {
    StartRoutine(FadeMixerGroup::StartFade(mixer, group, duration, target, FadeStep(metronome), true));
}

}  // namespace skyswing
