/*
 * Checks and prints UTF-8 one sequence at a time. Both public functions step through the text with
 * SequenceAt: validation stops at its first 0, while printing escapes that one byte and tries
 * again at the next.
 */
#include "platform/nrbf/utf8.h"

#include <cstdint>

namespace platform::nrbf {
namespace {

// The length of the well-formed sequence at `i`, or 0 if the byte there starts none.
std::size_t SequenceAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The smallest code point that needs this many bytes; anything below it is an overlong form.
    // 0xC0 0x80 decodes to 0, which is below 0x80, and is refused.
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Needs `i` to lie within the text; subtracting avoids the overflow that i + length could
    // bring.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceAt(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = SequenceAt(text, i); length != 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // Moving on by a single byte lets a good sequence right after a bad byte still come out as
        // text.
        const auto byte = static_cast<std::uint8_t>(text[i++]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

}  // namespace platform::nrbf
