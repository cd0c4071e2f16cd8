// libFuzzer target for the ghost file reader. For every input, as given and with its last four
// bytes made the right check sum (so the search reaches past the check), the reader either
// refuses it with a GhostError or reads a track that writes back to one that reads the same and
// whose poses, between steps and beyond either end, are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "flow/ghost_track.h"
#include "platform/fuzz/sealed_input.h"

namespace {

void Check(std::span<const std::uint8_t> bytes) {
    try {
        const skyswing::GhostTrack read = skyswing::DecodeGhost(bytes);
        if (skyswing::DecodeGhost(skyswing::EncodeGhost(read)) != read) __builtin_trap();
        for (double t : {-1.0, 0.0, read.step * 0.5, read.Length() * 0.5, read.Length(), read.Length() + 1}) {
            const skyswing::GhostPose p = read.At(t);
            if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.rotation) ||
                !std::isfinite(p.stateTime) || p.state >= skyswing::kGhostStates.size())
                __builtin_trap();
        }
    } catch (const skyswing::GhostError&) {
        // refused, as it should be
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::fuzz::CheckAsGivenAndSealed(data, size, Check);
    return 0;
}
