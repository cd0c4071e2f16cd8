#pragma once
// Renders the mix on the main thread, as much audio as the frames took real time, in buffers of
// at most 1024 frames. With no sink nothing is mixed: voices and the audio clock only advance.
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"

namespace platform {

class OfflineAudioDevice : public AudioDevice {
public:
    static constexpr int kBufferFrames = 1024;
    // Receives each buffer: the master mix and one buffer per stem group, interleaved stereo.
    using Sink = std::function<void(const float* master, const std::vector<const float*>& stems, int frames)>;

    explicit OfflineAudioDevice(std::shared_ptr<AudioMixer> mixer, Sink sink = {}, std::vector<int> stemGroups = {});
    void Pump(double realSeconds) override;
    // Renders exactly this many frames.
    void RenderFrames(long frames);

private:
    std::shared_ptr<AudioMixer> mixer_;
    Sink sink_;
    std::vector<int> stemGroups_;
    std::vector<float> master_;
    std::vector<std::vector<float>> stems_;
    double owed_ = 0;  // frames of time not rendered yet
};

}  // namespace platform
