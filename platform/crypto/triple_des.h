#pragma once
// Two-key Triple DES (key 1 and key 3 the same) in ECB mode with PKCS#7 padding.
#include <array>
#include <cstdint>
#include <vector>

namespace platform::crypto {

using TwoKeyTripleDesKey = std::array<std::uint8_t, 16>;  // key 1, then key 2

[[nodiscard]] std::vector<std::uint8_t> TripleDesEcbEncrypt(const TwoKeyTripleDesKey& key,
                                                            const std::vector<std::uint8_t>& plain);
// Throws CryptoError when the length or the padding is wrong.
[[nodiscard]] std::vector<std::uint8_t> TripleDesEcbDecrypt(const TwoKeyTripleDesKey& key,
                                                            const std::vector<std::uint8_t>& cipher);

}  // namespace platform::crypto
