#pragma once
// Appends the little-endian fields of an [MS-NRBF] stream.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::nrbf {

class ByteWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void I32(std::int32_t value);
    // A 7-bit encoded byte length followed by the bytes.
    void LengthPrefixedString(std::string_view text);

    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace platform::nrbf
