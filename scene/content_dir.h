#pragma once
// Where the game's content (section maps and the like) is read from.
#include <string>

namespace skyswing {

// Run from its build folder, the game reads the source tree's content; installed, it reads the
// content installed beside it, wherever it is started from.
[[nodiscard]] std::string ContentDir();

}  // namespace skyswing
