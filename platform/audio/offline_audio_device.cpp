/*
 * Turns elapsed time into whole frames and has the mixer render them buffer by buffer, passing
 * each to the sink if there is one.
 */
#include "platform/audio/offline_audio_device.h"

#include <algorithm>
#include <cmath>

namespace platform {

OfflineAudioDevice::OfflineAudioDevice(std::shared_ptr<AudioMixer> mixer, Sink sink, std::vector<int> stemGroups)
    : mixer_(std::move(mixer)), sink_(std::move(sink)), stemGroups_(std::move(stemGroups)) {
    if (!sink_) return;
    master_.resize(kBufferFrames * 2);
    stems_.assign(stemGroups_.size(), std::vector<float>(kBufferFrames * 2));
}

void OfflineAudioDevice::Pump(double realSeconds) {
    if (!mixer_ || !(realSeconds > 0)) return;
    // The fraction of a frame stays owed for the next call: at 48000 Hz, calls of 0.00001 s owe
    // 0.48, 0.96 and then 1.44 frames, so the third renders one and keeps 0.44.
    owed_ += realSeconds * mixer_->sampleRate();
    const double whole = std::floor(owed_);
    owed_ -= whole;
    RenderFrames(static_cast<long>(whole));
}

void OfflineAudioDevice::RenderFrames(long frames) {
    std::vector<AudioMixer::Tap> taps;
    std::vector<const float*> stemViews;
    for (std::size_t i = 0; i < stems_.size(); ++i) {
        taps.push_back({stemGroups_[i], stems_[i].data()});
        stemViews.push_back(stems_[i].data());
    }
    // The last buffer may be short: 2500 frames go out as 1024, 1024 and 452.
    while (frames > 0) {
        const int n = static_cast<int>(std::min<long>(frames, kBufferFrames));
        if (sink_) {
            mixer_->Render(master_.data(), n, taps);
            sink_(master_.data(), stemViews, n);
        } else {
            mixer_->Render(nullptr, n);
        }
        frames -= n;
    }
}

}  // namespace platform
