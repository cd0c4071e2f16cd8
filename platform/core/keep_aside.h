#pragma once
// Keeping the bytes of a file the game could not read, under a name that says so, before a
// write replaces it: the player's data is never lost to a damaged file, only moved aside.
#include <string>

namespace platform {

// Keeps `target` as "NAME.unreadable-YYYYMMDD-HHMMSS" (UTC; "-2", "-3", ... when taken). A hard
// link keeps the bytes without copying (and works on a file we cannot read); where links are
// refused the bytes are copied. Returns the copy's name, or "" when the file is gone. Throws if no
// copy could be made: the file must then not be replaced.
std::string KeepUnreadable(const std::string& target);

}  // namespace platform
