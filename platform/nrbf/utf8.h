#pragma once
#include <string>
#include <string_view>

namespace platform::nrbf {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view text);

// `text` for a message: well-formed UTF-8 as it is, every other byte as \xNN.
[[nodiscard]] std::string Printable(std::string_view text);

}  // namespace platform::nrbf
