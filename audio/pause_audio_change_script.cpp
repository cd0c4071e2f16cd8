/*
 * Watches the pause flag and the player's life, and on a change of either fades both low-pass
 * cut-offs to 1000 or back to 22000.
 */
#include "audio/pause_audio_change_script.h"

#include "audio/fade_mixer_group.h"
#include "flow/game_manager.h"
#include "platform/scene/game_object.h"
#include "player/player.h"

namespace skyswing {

void PauseAudioChangeScript::Start() {
    manager = gameObject().GetComponent<GameManager>();
    metronome = FindMetronome(*this);
}

void PauseAudioChangeScript::Update() {
    if (!manager || !player) return;
    // The own flag is set with the fade, so a long pause starts it once, not every frame.
    if (manager->paused && !isPaused) isPaused = true, Muffle(1000);
    if (!manager->paused && isPaused) isPaused = false, Muffle(22000);
    if (!player->playerAlive && !isDead) isDead = true, Muffle(1000);
    if (player->playerAlive && isDead) isDead = false, Muffle(22000);
}

void PauseAudioChangeScript::Muffle(float cutoff) {
    FadeAudio("lowpassMX", 0.2f, cutoff);
    FadeAudio("lowpassSFX", 0.2f, cutoff);
}

void PauseAudioChangeScript::FadeAudio(const std::string& group, float duration, float target) {
    // Raw mode, since gain mode would clamp a cut-off of 1000 to 1.
    StartRoutine(FadeMixerGroup::StartFade(mixer, group, duration, target, FadeStep(metronome), false));
}

}  // namespace skyswing
