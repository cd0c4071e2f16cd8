#pragma once
// Fades music layers 1 to 4 in and out by the multiplier step, so the music grows denser while
// the player keeps destroying drones. The base layer (0) keeps its level.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/metronome_script.h"
#include "audio/music_script.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace skyswing {

class GameManager;

class MusicControllerScript : public platform::Component {
public:
    std::vector<platform::Handle<MusicScript>> musicScripts;
    std::array<std::string, 5> volumeNames;
    platform::Handle<MetronomeScript> metronome;
    int index = 0;
    std::shared_ptr<platform::AudioMixer> mixer;
    platform::Handle<GameManager> gameManager;

    void Start() override;
    void Update() override;

    void Trans01();
    void Trans02();
    void Trans03();
    void Trans04();
    void TransReset();

private:
    void FadeAudio(const std::string& group, float duration, float target);
};

}  // namespace skyswing
