#pragma once
// Replacing a file so that an interruption at any point (the process killed, the power lost)
// leaves either the old file or the new one, whole.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {

enum class WriteStep { CreateTemporary, WriteBytes, SyncFile, CloseFile, Rename, SyncFolder };

// Test seam: called on the writing thread before each step; returning false makes that step
// fail as a full or broken disk would. It must not touch the file itself.
using WriteStepHook = std::function<bool(WriteStep)>;

// The file beside `path` that a replacement is written to before it takes `path`'s place.
// It is not the ".tmp" name, which belongs to the integrity copy.
[[nodiscard]] std::string TemporaryPathFor(const std::string& path);

// Writes `bytes` to the temporary file, syncs it, renames it over `path` and syncs the folder.
// Throws std::system_error naming the failed step; the temporary file is then removed and the
// file at `path` is left as it was (or, when only the folder sync failed, already replaced).
void ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           const WriteStepHook& hook = {});

}  // namespace platform
