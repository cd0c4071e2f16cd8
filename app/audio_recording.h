#pragma once
// A headless session's sound written to WAV files: the mix, and each top-level mixer group
// apart beside it (FILE.music.wav, FILE.sfx.wav for FILE.wav), 48 kHz stereo 16-bit.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/wav_writer.h"

namespace skyswing {

// FILE.<group>.wav beside FILE.wav (the group's name in lower case).
std::string StemPath(const std::string& mixPath, const std::string& group);

class AudioRecording {
public:
    // False (with `error` set) when a file cannot be created.
    bool Open(const std::string& path, const std::shared_ptr<platform::AudioMixer>& mixer, std::string& error);
    // The offline device that feeds the files; valid while the recording lives.
    std::unique_ptr<platform::AudioDevice> Device();
    // False (with `error` set) when a write failed on the way.
    bool Close(std::string& error);

private:
    std::shared_ptr<platform::AudioMixer> mixer_;
    std::vector<int> stemGroups_;
    std::vector<std::string> paths_;
    std::vector<std::unique_ptr<platform::WavWriter>> files_;  // the mix first, then the stems
};

}  // namespace skyswing
