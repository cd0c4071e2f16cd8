#pragma once
// A drone's sounds: its hum from the start, an alert when it starts to chase, the explosion
// with one of the debris clips (which reports a combo kill when the drone never chased), and
// the spotting beeps that rise over the first three calls. A drone's object carries two audio
// sources: the hum (and explosion), then the alert.
#include <memory>
#include <string>
#include <vector>

#include "audio/metronome_script.h"
#include "audio/player_sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/handle.h"

namespace skyswing {

class Drone;
class MultiplierAudioScript;

class DroneAudioScript : public platform::Component {
public:
    AudioSources sources;
    float randomStartingTime = 0;
    platform::ClipRef destroyedClip;
    std::vector<platform::ClipRef> destroyedClipDebris;
    std::shared_ptr<platform::AudioMixer> mixer;
    platform::Handle<MetronomeScript> metronome;
    std::string volumeENM = "volumeENM";
    platform::Handle<platform::GameObject> canvasUI;
    platform::Handle<MultiplierAudioScript> multiplierAudioScript;
    bool hasCollided = false;
    platform::Handle<Drone> droneScript;
    bool isChasing = false;

    void Start() override;
    void Update() override;
    void DroneDestroyed();
    void PauseAudio();
    void ResumeAudio();
};

class DroneSpotAudioScript : public platform::Component {
public:
    platform::Handle<platform::AudioSource> source;
    platform::Handle<Drone> drone;
    bool isDead = false;
    int counter = 0;
    float pitch = 1;

    void Start() override;
    void Update() override;
    void DroneSpot();
};

}  // namespace skyswing
