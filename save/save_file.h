#pragma once
// The save file: one [MS-NRBF] stream holding the save table as a map of text to text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/atomic_file.h"
#include "platform/nrbf/string_map.h"

namespace save {

using SaveTable = platform::nrbf::StringMap;

// Far above any real save; keeps a stray huge file from being read into memory whole. The
// writer holds to it too, so that it never writes a file the reader would refuse.
inline constexpr std::size_t kMaxSaveFileBytes = 16 * 1024 * 1024;

// The file's bytes. Throws platform::FileReadError (nothing there, not a regular file, too
// large, unreadable).
[[nodiscard]] std::vector<std::uint8_t> ReadSaveBytes(const std::string& path);

// Throws std::runtime_error saying why the file cannot be opened or read as a save table.
[[nodiscard]] SaveTable ReadSaveTable(const std::string& path);

// Replaces the file crash-safely (see ReplaceFileAtomically). Throws std::runtime_error with
// the cause, std::system_error when the disk refused; the old file is then left as it was.
void WriteSaveTable(const std::string& path, const SaveTable& table, const platform::WriteStepHook& hook = {});

}  // namespace save
