#pragma once
// Pulses a set of UI elements in time with the music: it counts bars on the audio clock from the
// tempo and, 0.4 s before each bar line, grows and tilts every element a little and lets it
// return. No pulse starts while the music is muted; the bars are counted all the same.
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/ui_components.h"

namespace skyswing {

class GeneralUIAudioScript;

class ConductorScript : public platform::Component {
public:
    float bpm = 120;
    float crotchet = 0;
    float bar = 0;
    float dspTimeSong = 0;
    float songPosition = 0;
    float offset = 0.05f;
    float lastBeat = 0;
    std::vector<platform::Handle<platform::RectTransform>> objects;
    std::vector<platform::Vec3> originalScales;
    int i = 0;
    platform::Vec3 scaleChange{};
    float elapsedTime = 0;
    float timeTakes = 0.2f;
    float randomFloat = 0;
    // Each element's tilt for the current pulse, degrees about the view axis.
    std::vector<float> randomRotations;
    platform::Handle<GeneralUIAudioScript> uiAudioScript;
    // Where the audio clock comes from.
    std::shared_ptr<platform::AudioMixer> mixer;

    void Start() override;
    void Update() override;

private:
    platform::Routine SmoothLerp();
    // One frame of a phase: scale from `from` by `grow` and tilt, both by the shared fraction.
    void Phase(bool growing);
};

// The angle, in degrees, of the normalised linear interpolation between two rotations about the
// view axis (by `from` and `to` degrees) at fraction t.
[[nodiscard]] float NlerpAngle(float from, float to, float t);

}  // namespace skyswing
