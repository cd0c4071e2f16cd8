#pragma once
// A clip: PCM samples in memory, mono or interleaved stereo, shared by every source that plays it.
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int channels = 1;  // 1 (mono, heard in the centre) or 2 (interleaved left, right)
    int sampleRate = 48000;
    std::vector<float> samples;

    [[nodiscard]] long frames() const { return channels > 0 ? static_cast<long>(samples.size()) / channels : 0; }
    [[nodiscard]] double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace platform
