#pragma once
// Replacing a file so that an interruption at any point (the process killed, the power lost)
// leaves either the old file or the new one, whole; and writing files that must not replace
// anything.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {

enum class WriteStep { CreateTemporary, WriteBytes, SyncFile, CloseFile, Rename, SyncFolder };

// Test seam: called on the writing thread before each step; returning an error number (EIO,
// ENOSPC, ...) makes that step fail with it as a broken or full disk would, 0 lets it run. It
// must not touch the file itself.
using WriteStepHook = std::function<int(WriteStep)>;

// The file that a write to `path` replaces: `path` itself, or the final target when `path` is a
// symbolic link (a link is written through, never replaced). Throws std::system_error for a
// chain of links that does not end.
[[nodiscard]] std::string ResolveWriteTarget(const std::string& path);

// Every temporary file of a replacement of `path` is named this prefix, the writer's process id,
// "-" and a number. It is not the ".tmp" name, which belongs to the integrity copy.
[[nodiscard]] std::string TemporaryPrefixFor(const std::string& path);

// Writes `bytes` to a fresh temporary file beside the target (created exclusively, never through
// a link), gives it the old file's permissions, syncs it, renames it over the target and syncs the
// folder. Temporaries left beside the target by writers that no longer run are removed first.
// Throws std::system_error naming the failed step and the file; the temporary file is then
// removed and the target is left as it was (or, when only the folder sync failed, already
// replaced). Concurrent replacements of one file each leave a whole file; the last rename wins.
void ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           const WriteStepHook& hook = {});

// Creates `path`, which must not exist yet (not even as a link), holding `bytes`, synced.
// Throws std::system_error naming the step; with EEXIST when something is already there.
void WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes a program's output to `path`: a plain file (or a new one) is replaced as above, so a
// failure leaves no empty or cut file; anything else there (a device, a pipe) is written
// directly. Throws std::system_error naming the step and the cause.
void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);

// An exclusive advisory lock on the folder that holds `file` (after following links), held while
// alive. Writers that read, change and rewrite a file hold it across the whole change so that no
// other such writer's change is lost in between. Blocks until the lock is free; throws
// std::system_error if the folder cannot be opened.
class FolderLock {
public:
    explicit FolderLock(const std::string& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace platform
