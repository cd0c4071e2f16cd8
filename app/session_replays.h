#pragma once
// Where a session's recording comes from and where it goes: started with the data folder as the
// session finds it, kept in the data folder's replays/ (the last 20 sessions and the best
// session of each seed) and in the file --record names, and read back for --replay.
#include <optional>
#include <string>

#include "platform/replay/recording.h"

namespace skyswing {

inline constexpr int kKeptSessions = 20;

// A recording for a session on `seed`, holding the data folder's save and preferences now.
[[nodiscard]] platform::Recording StartRecording(std::uint64_t seed);
// Keeps a finished session's recording; returns false with `error` when a file could not be
// written (the session itself is not lost over it).
bool KeepRecording(const platform::Recording& recording, const std::string& recordPath, std::string& error);
// Reads a recording to play back; nullopt with `error` saying why when it cannot be played.
[[nodiscard]] std::optional<platform::Recording> ReadRecording(const std::string& path, std::string& error);
// Gives `folder` the save and preferences the recorded session started with.
bool RestoreStartFiles(const platform::Recording& recording, const std::string& folder, std::string& error);

}  // namespace skyswing
