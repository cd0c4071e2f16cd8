#pragma once
// The interface sounds and the two mute settings (music, effects), on the main camera. The pair
// of settings selects one of four volume states, each faded in over 0.2 s; the settings are kept
// in the preference store, so a launch starts with the last ones chosen.
#include <memory>
#include <string>
#include <vector>

#include "audio/metronome_script.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace skyswing {

class MenuScript;

class GeneralUIAudioScript : public platform::Component {
public:
    // Preference keys of the two settings ("1" muted, "0" on).
    static constexpr const char* kMusicMutedKey = "musicMuted";
    static constexpr const char* kEffectsMutedKey = "effectsMuted";

    platform::Handle<platform::AudioSource> source;
    // 0 big button, 1 small button, 2 toggle, 3 shop purchase, 4 shop refusal, 5 countdown.
    std::vector<platform::ClipRef> clipArray;
    platform::Handle<MenuScript> menu;
    std::shared_ptr<platform::AudioMixer> mixer;
    platform::Handle<MetronomeScript> metronome;
    bool muteSFX = false;
    bool muteMX = false;
    float mxVolume = 1;

    void Start() override;

    void ButtonBigAudio() { PlayClip(0); }
    void ButtonSmallAudio() { PlayClip(1); }
    void ToggleAudio() { PlayClip(2); }
    void ShopPurchaseAudio() { PlayClip(3); }
    void ShopInvalidAudio() { PlayClip(4); }
    void Countdown() { PlayClip(5); }

    void MuteMX();
    void MuteSFX();

private:
    void PlayClip(std::size_t index);
    void ApplyState();
    void BothAudio();
    void SFXAudio();
    void MXAudio();
    void NoAudio();
    void FadeAudio(const std::string& group, float duration, float target);
    void Remember() const;
};

}  // namespace skyswing
