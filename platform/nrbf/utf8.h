#pragma once
#include <string_view>

namespace platform::nrbf {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view text);

}  // namespace platform::nrbf
