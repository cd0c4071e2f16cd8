#pragma once
// Writes 16-bit PCM WAV files as audio arrives; the sizes in the header are filled in on Close.
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (with `error` set) when the file cannot be created.
    bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
    // Interleaved samples in [-1, 1]; louder ones are clipped.
    void Write(const float* samples, long frames);
    // False when a write failed on the way (disk full, ...).
    bool Close();
    [[nodiscard]] bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    int channels_ = 2;
    std::uint32_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace platform
