#pragma once
// Reads the little-endian fields of a stream; every read is checked against the bytes that remain.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::nrbf {

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - pos_; }
    [[nodiscard]] std::size_t Position() const { return pos_; }

    std::uint8_t U8();
    std::uint8_t PeekU8() const;
    std::int32_t I32();
    std::uint64_t LittleEndian(std::size_t width);
    std::span<const std::uint8_t> Bytes(std::size_t count);
    // A 7-bit encoded length followed by that many bytes of UTF-8.
    std::string LengthPrefixedString();
    // A count that the caller will allocate for: refused unless every item could still follow,
    // at `minBytesPerItem` each.
    std::int32_t Count(std::size_t minBytesPerItem);

private:
    void Need(std::size_t count) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace platform::nrbf
