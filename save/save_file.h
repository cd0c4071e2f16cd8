#pragma once
// The save file: one [MS-NRBF] stream holding the save table as a map of text to text.
#include <string>

#include "platform/nrbf/string_map.h"
#include "platform/core/atomic_file.h"

namespace save {

using SaveTable = platform::nrbf::StringMap;

// Throws std::runtime_error saying why the file cannot be opened or read as a save table.
[[nodiscard]] SaveTable ReadSaveTable(const std::string& path);

// Replaces the file crash-safely (see ReplaceFileAtomically). Throws std::runtime_error with the cause.
void WriteSaveTable(const std::string& path, const SaveTable& table, const platform::WriteStepHook& hook = {});

}  // namespace save
