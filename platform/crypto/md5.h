/*
 * Declares a one-call MD5 that returns the 16 raw digest bytes.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace platform::crypto {

[[nodiscard]] std::array<std::uint8_t, 16> Md5(std::string_view bytes);

}  // namespace platform::crypto
