#pragma once
// The sound card, through SDL: 48 kHz stereo in buffers of at most 1024 frames (about 21 ms),
// pulled by SDL's audio thread straight from the mixer.
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"

namespace platform {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kBufferFrames = 1024;
    // Null (with `error` set) where there is no sound device.
    static std::unique_ptr<SdlAudioDevice> Open(std::shared_ptr<AudioMixer> mixer, std::string& error);
    ~SdlAudioDevice() override;
    void Pump(double) override {}

private:
    explicit SdlAudioDevice(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    std::shared_ptr<AudioMixer> mixer_;
    unsigned device_ = 0;
};

}  // namespace platform
