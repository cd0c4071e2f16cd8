/*
 * Appends integers and length-prefixed strings to a growing buffer, lowest byte or seven-bit group
 * first.
 */
#include "platform/nrbf/byte_writer.h"

#include "platform/nrbf/format_error.h"

namespace platform::nrbf {

void ByteWriter::I32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
}

void ByteWriter::LengthPrefixedString(std::string_view text) {
    if (text.size() > 0x7FFFFFFF) throw FormatError("a string longer than the format allows");
    auto length = static_cast<std::uint32_t>(text.size());
    // Runs at least once, so an empty string still gets its zero length byte; 300 becomes 0xAC
    // 0x02.
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length != 0) b |= 0x80;
        bytes_.push_back(b);
    } while (length != 0);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace platform::nrbf
