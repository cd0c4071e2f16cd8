#pragma once
// skyswing-save: reads and edits save files for players and support, on the store's own codec.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `args` without the program name. Returns the exit status: 0 on success, 1 when the file or
// the key cannot be used, 2 for a bad command line.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
