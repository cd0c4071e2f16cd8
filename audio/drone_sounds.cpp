/*
 * Drives a drone's voices by watching its state: DroneAudioScript polls for the chase and answers
 * DroneDestroyed, while DroneSpotAudioScript beeps on request until the drone dies. Flags make the
 * alert, the combo report and the beeper's shutdown happen once each. Sources and clips may be
 * absent, and then the sound is skipped but the state still moves on.
 */
#include "audio/drone_sounds.h"

#include "audio/fade_mixer_group.h"
#include "audio/player_sounds.h"
#include "audio/reward_sounds.h"
#include "enemies/drone.h"
#include "platform/scene/scene.h"

namespace skyswing {

void DroneAudioScript::Start() {
    sources = SourcesOf(*this);
    randomStartingTime = scene().cosmeticRandom().Range(0.0f, 14.8f);
    if (!sources.empty() && sources[0]) {
        // Drones hum out of step with one another.
        sources[0]->time = randomStartingTime;
        sources[0]->SetPitch(scene().cosmeticRandom().Range(0.95f, 1.05f));
        sources[0]->Play();
    }
    canvasUI = scene().Find("CNV_UI");
    if (canvasUI) multiplierAudioScript = canvasUI->GetComponent<MultiplierAudioScript>();
    droneScript = gameObject().GetComponent<Drone>();
    metronome = FindMetronome(*this);
}

void DroneAudioScript::Update() {
    if (!droneScript || !droneScript->chasing || isChasing) return;
    // Set before the sources are checked, so a drone without a second source does not try again
    // every frame.
    isChasing = true;
    if (sources.size() < 2 || !sources[1]) return;
    sources[1]->SetPitch(scene().cosmeticRandom().Range(0.95f, 1.15f));
    sources[1]->Play();
}

void DroneAudioScript::DroneDestroyed() {
    // Stopping comes first, because a stop after the one-shots below could cut them off on the
    // shared first source.
    for (auto& s : sources)
        if (s) s->Stop();
    if (!sources.empty() && sources[0]) {
        sources[0]->PlayOneShot(destroyedClip);
        sources[0]->PlayOneShot(DrawClip(*this, destroyedClipDebris));
    }
    // hasCollided limits the combo report to one, even if this is called again.
    if (!hasCollided && droneScript && !droneScript->chasing) {
        hasCollided = true;
        if (multiplierAudioScript) multiplierAudioScript->ComboPlay();
    }
}

// Fades the group to 0 over 0.2 s; ResumeAudio takes it back to 1 over the same time.
void DroneAudioScript::PauseAudio() {
    StartRoutine(FadeMixerGroup::StartFade(mixer, volumeENM, 0.2f, 0, FadeStep(metronome), true));
}

void DroneAudioScript::ResumeAudio() {
    StartRoutine(FadeMixerGroup::StartFade(mixer, volumeENM, 0.2f, 1, FadeStep(metronome), true));
}

void DroneSpotAudioScript::Start() {
    drone = gameObject().GetComponentInParent<Drone>();
    counter = 0;
    pitch = scene().cosmeticRandom().Range(0.9f, 1.0f);
}

void DroneSpotAudioScript::Update() {
    if (drone && !drone->alive && !isDead) {
        isDead = true;
        if (source) source->Stop();
    }
}

void DroneSpotAudioScript::DroneSpot() {
    if (isDead) return;
    // The first call uses the drawn pitch and the next two raise it: 0.95 gives 0.95, 0.99, 1.07,
    // and then stays at 1.07.
    if (counter == 1) pitch += 0.04f;
    else if (counter == 2) pitch += 0.08f;
    ++counter;
    if (!source) return;
    source->SetPitch(pitch);
    source->Play();
}

}  // namespace skyswing
