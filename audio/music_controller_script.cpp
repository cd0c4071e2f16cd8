/*
 * Follows the game's multiplier and starts layer fades when it reaches a new whole step. Start
 * collects the parameter names in the order the child layers are found, so that order decides
 * which layer each step brings in.
 */
#include "audio/music_controller_script.h"

#include "audio/fade_mixer_group.h"
#include "flow/game_manager.h"
#include "platform/scene/game_object.h"

namespace skyswing {

void MusicControllerScript::Start() {
    volumeNames = {};
    musicScripts.clear();
    for (MusicScript* layer : gameObject().GetComponentsInChildren<MusicScript>()) {
        musicScripts.emplace_back(layer);
        // More layers than the five levels are ignored rather than written past the end.
        if (index < static_cast<int>(volumeNames.size())) volumeNames[index] = layer->groupVolumeName;
        ++index;
    }
    gameManager = gameObject().GetComponentInParent<GameManager>();
    // Above, `index` counted layers; from here it is the step last faded to. Left at 5, it would
    // make the first Update at multiplier 1 run TransReset.
    index = 0;
    metronome = FindMetronome(*this);
}

void MusicControllerScript::Update() {
    if (!gameManager) return;
    const float m = gameManager->multiplier;
    // Only exact whole values match, so a value such as 2.5 keeps the present layers. The `index`
    // test starts the fades once per change, not every frame.
    if (m == 2 && index != 1) index = 1, Trans01();
    else if (m == 3 && index != 2) index = 2, Trans02();
    else if (m == 4 && index != 3) index = 3, Trans03();
    else if (m == 5 && index != 4) index = 4, Trans04();
    else if (m == 1 && index != 0) index = 0, TransReset();
}

// Silencing the next layer up serves the way down: from multiplier 3 to 2, layer 1 goes to 0.4 and
// layer 2 fades out.
void MusicControllerScript::Trans01() {
    FadeAudio(volumeNames[1], 1, 0.4f);
    FadeAudio(volumeNames[2], 1, 0);
}

void MusicControllerScript::Trans02() {
    FadeAudio(volumeNames[2], 1, 0.4f);
    FadeAudio(volumeNames[3], 1, 0);
}

void MusicControllerScript::Trans03() {
    FadeAudio(volumeNames[3], 1, 0.25f);
    FadeAudio(volumeNames[4], 1, 0);
}

void MusicControllerScript::Trans04() { FadeAudio(volumeNames[4], 1, 0.3f); }

void MusicControllerScript::TransReset() {
    for (int layer = 1; layer <= 4; ++layer) FadeAudio(volumeNames[layer], 1, 0);
}

void MusicControllerScript::FadeAudio(const std::string& group, float duration, float target) {
    StartRoutine(FadeMixerGroup::StartFade(mixer, group, duration, target, FadeStep(metronome), true));
}

}  // namespace skyswing
