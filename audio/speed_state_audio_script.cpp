/*
 * Sets the volumes of two sources from the body's speed in each update, while pausing and resuming
 * fade a mixer parameter instead, so the two controls never overwrite each other.
 */
#include "audio/speed_state_audio_script.h"

#include <algorithm>

#include "audio/fade_mixer_group.h"
#include "platform/scene/game_object.h"

namespace skyswing {

void SpeedStateAudioScript::Start() {
    rB = gameObject().GetComponentInParent<platform::Rigidbody2D>();
    sourceArray.clear();
    // Component order decides the roles: the first source is the low loop, the second the high
    // one.
    for (auto* s : gameObject().GetComponents<platform::AudioSource>()) sourceArray.emplace_back(s);
    if (sourceArray.size() >= 2) {
        sourceLow = sourceArray[0];
        sourceHigh = sourceArray[1];
        sourceLow->SetVolume(0);
        sourceHigh->SetVolume(0);
    }
    metronome = FindMetronome(*this);
}

void SpeedStateAudioScript::Update() {
    speed = std::min(rB ? rB->velocity().Length() : 0.0f, 120.0f);
    // Runs from 0.04 at rest to 1 at 120. At 90 it is 0.76, giving 0.48 low and 0.52 high.
    volumeScale = 1 + (speed - 120) * 0.008f;
    volumeLow = 2 * volumeScale;
    if (volumeLow > 1) volumeLow = 2 - 2 * volumeScale;
    volumeHigh = volumeScale > 0.5f ? 2 * (volumeScale - 1) + 1 : 0;
    if (sourceLow) sourceLow->SetVolume(volumeLow);
    if (sourceHigh) sourceHigh->SetVolume(volumeHigh);
}

void SpeedStateAudioScript::PauseAudio() {
    StartRoutine(FadeMixerGroup::StartFade(mixer, volumeCT, 0.2f, 0, FadeStep(metronome), true));
}

void SpeedStateAudioScript::ResumeAudio() {
    StartRoutine(FadeMixerGroup::StartFade(mixer, volumeCT, 0.2f, 1, FadeStep(metronome), true));
}

}  // namespace skyswing
