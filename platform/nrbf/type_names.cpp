/*
 * Takes assembly-qualified generic type names apart by counting brackets. SplitGenericName cuts
 * the argument list at its outer commas, and ArgumentTypeName then drops the assembly part of each
 * piece.
 */
#include "platform/nrbf/type_names.h"

namespace platform::nrbf {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// "[A, asm]" or "A" → "A"; a nested generic argument keeps its own brackets.
std::string ArgumentTypeName(std::string_view arg) {
    arg = Trim(arg);
    // Without the outer pair, the comma before the assembly lies at depth 0, where the loop finds
    // it.
    if (arg.size() >= 2 && arg.front() == '[' && arg.back() == ']') arg = arg.substr(1, arg.size() - 2);
    int depth = 0;
    for (std::size_t k = 0; k < arg.size(); ++k) {
        if (arg[k] == '[') ++depth;
        if (arg[k] == ']') --depth;
        if (arg[k] == ',' && depth == 0) return std::string(Trim(arg.substr(0, k)));
    }
    return std::string(Trim(arg));
}

}  // namespace

GenericName SplitGenericName(std::string_view name) {
    const std::size_t open = name.find('[');
    if (open == std::string_view::npos || name.back() != ']') return {std::string(name), {}};
    GenericName out{std::string(name.substr(0, open)), {}};
    const std::string_view list = name.substr(open + 1, name.size() - open - 2);
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t k = 0; k <= list.size(); ++k) {
        // The loop runs one past the end so that the last argument, which no comma follows, is
        // taken too. In "[A, x],[B, x]" only the middle comma lies at depth 0.
        if (k == list.size() || (list[k] == ',' && depth == 0)) {
            out.arguments.push_back(ArgumentTypeName(list.substr(start, k - start)));
            start = k + 1;
        } else if (list[k] == '[') {
            ++depth;
        } else if (list[k] == ']') {
            --depth;
        }
    }
    return out;
}

}  // namespace platform::nrbf
