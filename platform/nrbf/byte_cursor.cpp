/*
 * Reads fields in order from a byte span it does not own, moving one shared position forward.
 * Reads pass through Need before touching the bytes, so a short stream raises FormatError instead
 * of running past the end. Strings and counts are built on the smaller reads and add their own
 * checks.
 */
#include "platform/nrbf/byte_cursor.h"

#include "platform/nrbf/format_error.h"
#include "platform/nrbf/utf8.h"

namespace platform::nrbf {

void ByteCursor::Need(std::size_t count) const {
    // Compared with what remains, not as pos_ + count, which could wrap for a huge count.
    if (count > Remaining())
        throw FormatError("the stream ends early: " + std::to_string(count) + " bytes needed at offset " +
                          std::to_string(pos_) + ", " + std::to_string(Remaining()) + " left");
}

std::uint8_t ByteCursor::U8() {
    Need(1);
    return bytes_[pos_++];
}

std::uint8_t ByteCursor::PeekU8() const {
    Need(1);
    return bytes_[pos_];
}

std::uint64_t ByteCursor::LittleEndian(std::size_t width) {
    Need(width);
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < width; ++k) value |= std::uint64_t{bytes_[pos_ + k]} << (8 * k);
    pos_ += width;
    return value;
}

std::int32_t ByteCursor::I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(4))); }

std::span<const std::uint8_t> ByteCursor::Bytes(std::size_t count) {
    Need(count);
    auto out = bytes_.subspan(pos_, count);
    pos_ += count;
    return out;
}

std::string ByteCursor::LengthPrefixedString() {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = U8();
        // The fifth byte may add only bits 28 to 30, keeping the length within 0x7FFFFFFF. The
        // test also refuses a continuation bit here, so the loop ends.
        if (shift == 28 && b > 0x07) throw FormatError("string length too large at offset " + std::to_string(start));
        // Low seven bits come first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
        length |= std::uint32_t{b & 0x7Fu} << shift;
        if ((b & 0x80) == 0) break;
    }
    const auto raw = Bytes(length);
    std::string text(raw.begin(), raw.end());
    if (!IsValidUtf8(text)) throw FormatError("string at offset " + std::to_string(start) + " is not UTF-8");
    return text;
}

std::int32_t ByteCursor::Count(std::size_t minBytesPerItem) {
    const std::size_t at = pos_;
    const std::int32_t count = I32();
    if (count < 0) throw FormatError("negative count at offset " + std::to_string(at));
    // Dividing avoids an overflowing product: with 10 bytes left and 4 per item, a count of 3 is
    // refused.
    if (static_cast<std::size_t>(count) > Remaining() / (minBytesPerItem == 0 ? 1 : minBytesPerItem))
        throw FormatError("count " + std::to_string(count) + " at offset " + std::to_string(at) +
                          " exceeds the bytes that remain");
    return count;
}

}  // namespace platform::nrbf
