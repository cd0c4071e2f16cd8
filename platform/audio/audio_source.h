#pragma once
// An audio source: plays clips into one group of a mixer. One main voice (Play, Stop, looping,
// a start position, scheduled starts) and any number of overlapping one-shots; volume and pitch
// apply to all of them at once (pitch resamples, so it changes the speed too).
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"

namespace platform {

class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = false;
    bool playOnLoad = false;  // starts when the scene loads; all such sources start on one sample
    float time = 0;           // where in the clip the next Play starts, seconds

    ~AudioSource() override;

    void SetOutput(AudioMixerGroup group);
    [[nodiscard]] const AudioMixerGroup& output() const { return output_; }
    void SetVolume(float volume);
    [[nodiscard]] float volume() const { return volume_; }
    void SetPitch(float pitch);
    [[nodiscard]] float pitch() const { return pitch_; }

    void Play();
    // Starts at that time of the mixer's audio clock.
    void PlayScheduled(double dspTime);
    void Stop();
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);
    [[nodiscard]] bool isPlaying() const;
    // The mixer's handle of this source (-1 before it first had an output).
    [[nodiscard]] AudioMixer::SourceId id() const { return id_; }

    void OnLoad() override;
    void OnDisable() override;

private:
    void Release();

    AudioMixerGroup output_;
    AudioMixer::SourceId id_ = -1;
    float volume_ = 1;
    float pitch_ = 1;
};

}  // namespace platform
