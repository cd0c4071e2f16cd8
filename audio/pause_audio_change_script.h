#pragma once
// Muffles music and effects with their low-pass filters while the game is paused and while the
// character is dead; pause and death keep a flag each.
#include <memory>
#include <string>

#include "audio/metronome_script.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace skyswing {

class GameManager;
class Player;

class PauseAudioChangeScript : public platform::Component {
public:
    platform::Handle<GameManager> manager;
    platform::Handle<Player> player;
    platform::Handle<MetronomeScript> metronome;
    std::shared_ptr<platform::AudioMixer> mixer;
    bool isPaused = false;
    bool isDead = false;

    void Start() override;
    void Update() override;

private:
    void Muffle(float cutoff);
    void FadeAudio(const std::string& group, float duration, float target);
};

}  // namespace skyswing
