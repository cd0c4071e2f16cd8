#pragma once
// Audio state the game sets: sources that play named clips and a mixer of named float
// parameters. The front end's audio device reads them; headless runs keep them as state.
#include <map>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnLoad = false;
    std::string mixerGroup;  // e.g. "Music", "SFX"

    void Play() { playing_ = true, playedCount_++; }
    void Stop() { playing_ = false; }
    void PlayOneShot(const std::string& c, float volumeScale = 1) { oneShots_.push_back({c, volumeScale}); }
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] int playedCount() const { return playedCount_; }

    struct OneShot {
        std::string clip;
        float volume;
    };
    // One-shots asked for since the audio device last took them.
    std::vector<OneShot> TakeOneShots() { return std::exchange(oneShots_, {}); }
    void OnLoad() override {
        if (playOnLoad) Play();
    }

private:
    bool playing_ = false;
    int playedCount_ = 0;
    std::vector<OneShot> oneShots_;
};

class AudioMixer {
public:
    void SetFloat(const std::string& name, float value) { params_[name] = value; }
    // False when the parameter was never set.
    bool GetFloat(const std::string& name, float& value) const {
        auto it = params_.find(name);
        if (it == params_.end()) return false;
        value = it->second;
        return true;
    }
    [[nodiscard]] const std::map<std::string, float>& parameters() const { return params_; }

private:
    std::map<std::string, float> params_;
};

}  // namespace platform
