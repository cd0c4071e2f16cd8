#pragma once
// Where the running program lives, so it can find the files installed beside it wherever it is
// started from.
#include <string>

namespace platform {

// The folder holding the running executable, with no trailing separator; empty if the system
// cannot tell.
[[nodiscard]] std::string ExecutableDir();

// `relative` resolved against ExecutableDir() (for example "../share/app"); empty when the
// executable's folder is unknown.
[[nodiscard]] std::string BesideExecutable(const std::string& relative);

}  // namespace platform
