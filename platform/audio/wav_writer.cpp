/*
 * Streams float audio into a WAV file whose length is not known beforehand. Open writes a header
 * with a data size of zero, Write converts and appends samples while counting bytes, and Close
 * goes back to put the final sizes in. Write errors are remembered along the way and reported by
 * Close.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Lowest byte first, as WAV requires, whatever the byte order of the machine.
void PutLE(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> Header(int rate, int channels, std::uint32_t dataBytes) {
    std::vector<unsigned char> h;
    auto tag = [&h](const char* t) { h.insert(h.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: the header has 44, so 36 plus the data
    // remain.
    PutLE(h, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(h, 16, 4);
    PutLE(h, 1, 2);  // PCM
    PutLE(h, static_cast<std::uint32_t>(channels), 2);
    PutLE(h, static_cast<std::uint32_t>(rate), 4);
    PutLE(h, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLE(h, static_cast<std::uint32_t>(channels * 2), 2);
    PutLE(h, 16, 2);
    tag("data");
    PutLE(h, dataBytes, 4);
    return h;
}

}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
    // Finishes a file that is still open before starting the next.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    channels_ = channels;
    dataBytes_ = 0;
    failed_ = false;
    const auto h = Header(sampleRate, channels, 0);
    // A failed header write does not make Open return false; it shows up in the result of Close.
    failed_ = std::fwrite(h.data(), 1, h.size(), file_) != h.size();
    return true;
}

void WavWriter::Write(const float* samples, long frames) {
    if (!file_ || frames <= 0) return;
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(frames * channels_ * 2));
    for (long i = 0; i < frames * channels_; ++i) {
        // NaN and infinities become silence, as they have no usable 16-bit value.
        const float x = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        const auto v = static_cast<std::int16_t>(std::lround(x * 32767.0f));
        bytes.push_back(static_cast<unsigned char>(v & 0xff));
        bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    dataBytes_ += static_cast<std::uint32_t>(bytes.size());
}

bool WavWriter::Close() {
    // Repeated calls give the result of the last file again.
    if (!file_) return !failed_;
    unsigned char sizes[4];
    auto patch = [&](long offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) sizes[i] = static_cast<unsigned char>(value >> (8 * i));
        if (std::fseek(file_, offset, SEEK_SET) != 0 || std::fwrite(sizes, 1, 4, file_) != 4) failed_ = true;
    };
    // Offsets 4 and 40 are where Header put the RIFF size and the data size; a change to its
    // layout must be matched here.
    patch(4, 36 + dataBytes_);
    patch(40, dataBytes_);
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace platform
