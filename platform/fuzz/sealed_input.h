#pragma once
// For readers of files that end in a check sum: each input is tried as given, and again with its
// last four bytes made the check sum of the bytes before them, so the search reaches past the check.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/replay/recording.h"

namespace platform::fuzz {

template <typename Check>
void CheckAsGivenAndSealed(const std::uint8_t* data, std::size_t size, Check&& check) {
    check(std::span(data, size));
    if (size < 4) return;
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint32_t sum = RecordingCheckSum(std::span(sealed).first(size - 4));
    for (int i = 0; i < 4; ++i) sealed[size - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
    check(std::span<const std::uint8_t>(sealed));
}

}  // namespace platform::fuzz
