/*
 * Compares the current settings with the last applied ones in each update and, on a change, sets
 * both mixer groups.
 */
#include "audio/volume_settings_script.h"

#include "audio/game_mixer.h"
#include "flow/game_settings.h"

namespace skyswing {

void VolumeSettingsScript::Start() { Apply(); }

void VolumeSettingsScript::Update() {
    const GameSettings& s = GameSettings::Current();
    if (s.musicVolume != music_ || s.effectsVolume != effects_) Apply();
}

void VolumeSettingsScript::Apply() {
    const GameSettings& s = GameSettings::Current();
    // Recorded even without a mixer, so Update does not call Apply again each frame. A setting of
    // 35 becomes 0.35.
    music_ = s.musicVolume;
    effects_ = s.effectsVolume;
    if (!mixer) return;
    mixer->SetGroupVolume(mixer->FindGroup(mixer_groups::kMusic), static_cast<float>(music_) / 100);
    mixer->SetGroupVolume(mixer->FindGroup(mixer_groups::kEffects), static_cast<float>(effects_) / 100);
}

}  // namespace skyswing
