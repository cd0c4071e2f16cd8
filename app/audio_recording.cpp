/*
 * Writes a mixer's output to WAV files, one for the mix and one for each top-level group. Open
 * creates the writers, Device returns a device whose sink passes each block on to them, and Close
 * finishes them; they are called in that order.
 */
#include "app/audio_recording.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/offline_audio_device.h"

namespace skyswing {

std::string StemPath(const std::string& mixPath, const std::string& group) {
    std::string name = group;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // The size check keeps the subtraction from wrapping on short paths. With group "SFX", both
    // "run.wav" and "run" give "run.sfx.wav".
    const bool wav = mixPath.size() > 4 && mixPath.compare(mixPath.size() - 4, 4, ".wav") == 0;
    return (wav ? mixPath.substr(0, mixPath.size() - 4) : mixPath) + "." + name + ".wav";
}

bool AudioRecording::Open(const std::string& path, const std::shared_ptr<platform::AudioMixer>& mixer,
                          std::string& error) {
    mixer_ = mixer;
    stemGroups_ = mixer->TopLevelGroups();
    paths_ = {path};
    for (int group : stemGroups_) paths_.push_back(StemPath(path, mixer->GroupName(group)));
    for (const std::string& p : paths_) {
        files_.push_back(std::make_unique<platform::WavWriter>());
        if (!files_.back()->Open(p, mixer->sampleRate(), 2, error)) return false;
    }
    return true;
}

std::unique_ptr<platform::AudioDevice> AudioRecording::Device() {
    auto sink = [this](const float* master, const std::vector<const float*>& stems, int frames) {
        files_[0]->Write(master, frames);
        // Stems are matched to files by position, one further on because the mix holds index 0.
        for (std::size_t i = 0; i < stems.size(); ++i) files_[i + 1]->Write(stems[i], frames);
    };
    return std::make_unique<platform::OfflineAudioDevice>(mixer_, sink, stemGroups_);
}

bool AudioRecording::Close(std::string& error) {
    bool ok = true;
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (!files_[i]->Close()) {
            // The first failure is the one reported, but the remaining files are still closed.
            if (ok) error = "could not write " + paths_[i];
            ok = false;
        }
    return ok;
}

}  // namespace skyswing
