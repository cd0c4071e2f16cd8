#pragma once
// Standard Base64 with "=" padding.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::crypto {

[[nodiscard]] std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
// Throws CryptoError unless `text` is padded Base64 of the standard alphabet.
[[nodiscard]] std::vector<std::uint8_t> Base64Decode(std::string_view text);

}  // namespace platform::crypto
