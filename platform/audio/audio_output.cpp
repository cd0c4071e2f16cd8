/*
 * Commits the mixer's queued changes each frame, then pumps the device by unscaled time.
 */
#include "platform/audio/audio_output.h"

#include "platform/audio/offline_audio_device.h"
#include "platform/scene/time.h"

namespace platform {

void AudioOutput::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<OfflineAudioDevice>(mixer);
}

void AudioOutput::LateUpdate() {
    if (!mixer) return;
    // Comes after the mixer check, since the fallback device is built from the mixer.
    if (!device_) SetDevice(nullptr);
    mixer->Commit();
    device_->Pump(time().unscaledDeltaTime);
}

}  // namespace platform
