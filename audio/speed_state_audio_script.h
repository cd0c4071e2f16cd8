#pragma once
// Cross-fades two looping sources by the character's speed: the low loop (wind) peaks at 57.5,
// the high loop (rush) takes over up to 120.
#include <memory>
#include <string>
#include <vector>

#include "audio/metronome_script.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace skyswing {

class SpeedStateAudioScript : public platform::Component {
public:
    platform::Handle<platform::Rigidbody2D> rB;
    float speed = 0;
    float volumeScale = 0;
    std::vector<platform::Handle<platform::AudioSource>> sourceArray;
    platform::Handle<platform::AudioSource> sourceLow;
    platform::Handle<platform::AudioSource> sourceHigh;
    platform::Handle<MetronomeScript> metronome;
    float volumeLow = 0;
    float volumeHigh = 0;
    std::shared_ptr<platform::AudioMixer> mixer;
    std::string volumeCT = "volumeCT";

    void Start() override;
    void Update() override;

    void PauseAudio();
    void ResumeAudio();
};

}  // namespace skyswing
