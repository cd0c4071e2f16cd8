#pragma once
// Assembly-qualified .NET type names, compared as text: nothing is ever resolved or loaded.
#include <string>
#include <string_view>
#include <vector>

namespace platform::nrbf {

struct GenericName {
    std::string base;                    // "System.Collections.Generic.Dictionary`2"
    std::vector<std::string> arguments;  // the arguments' type names without their assemblies
};

// Splits "Base`2[[A, asm],[B, asm]]"; a non-generic name has no arguments.
[[nodiscard]] GenericName SplitGenericName(std::string_view name);

}  // namespace platform::nrbf
