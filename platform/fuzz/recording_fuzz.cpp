// libFuzzer target for the recording reader. For every input, as given and with its last four
// bytes made the right check sum (so the search reaches past the check), the reader either
// refuses it with a RecordingError or reads a recording that writes back to one that reads the
// same; it never crashes, hangs or allocates past what the input's size allows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/replay/recording.h"

namespace {

void Check(std::span<const std::uint8_t> bytes) {
    try {
        const platform::Recording read = platform::DecodeRecording(bytes);
        if (platform::DecodeRecording(platform::EncodeRecording(read)) != read) __builtin_trap();
    } catch (const platform::RecordingError&) {
        // refused, as it should be
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(std::span(data, size));
    if (size >= 4) {
        std::vector<std::uint8_t> sealed(data, data + size);
        const std::uint32_t sum = platform::RecordingCheckSum(std::span(sealed).first(size - 4));
        for (int i = 0; i < 4; ++i) sealed[size - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
        Check(sealed);
    }
    return 0;
}
