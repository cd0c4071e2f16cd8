#pragma once
// The scene's audio output: makes the frame's queued starts and stops audible after the frame's
// updates, and drives an offline device forward. Without a device set it renders offline into
// nothing, so the audio clock runs on where there is no sound card.
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"

namespace platform {

class AudioOutput : public Component {
public:
    std::shared_ptr<AudioMixer> mixer;

    // Replaces the device (the old one closes). Null means the silent offline renderer.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    [[nodiscard]] AudioDevice* device() const { return device_.get(); }

    void LateUpdate() override;

private:
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace platform
