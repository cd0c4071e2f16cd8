// libFuzzer target for the recording reader. For every input, as given and with its last four
// bytes made the right check sum (so the search reaches past the check), the reader either
// refuses it with a RecordingError or reads a recording that writes back to one that reads the
// same; it never crashes, hangs or allocates past what the input's size allows.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/fuzz/sealed_input.h"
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
    platform::fuzz::CheckAsGivenAndSealed(data, size, Check);
    return 0;
}
