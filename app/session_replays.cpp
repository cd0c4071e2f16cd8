/*
 * Carries a session's recording through its life: StartRecording captures the seed and start
 * files, KeepRecording writes the finished recording to up to three places, and ReadRecording with
 * RestoreStartFiles brings one back for playback. File failures are caught here and become an
 * empty result, an error text or a false return. The save and preferences names are shared by
 * capture and restore, so both ends must keep using the same constants.
 */
#include "app/session_replays.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/input_recording.h"
#include "platform/core/atomic_file.h"
#include "platform/core/data_folder.h"
#include "platform/core/regular_file.h"

namespace skyswing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxRecordingBytes = 64u << 20;  // as the reader allows
constexpr std::size_t kMaxStartFile = 1u << 20;
constexpr const char* kSaveName = "00000000.sd";
constexpr const char* kPreferencesName = "preferences.json";

// Turns a file that cannot be read into empty bytes, which RestoreStartFiles later takes as
// "nothing to restore".
std::vector<std::uint8_t> ReadIfThere(const std::string& path) {
    try {
        return platform::ReadRegularFile(path, kMaxStartFile);
    } catch (const platform::FileReadError&) {
        return {};  // none, or nothing a session could have read either
    }
}

// Session files sort by the time they were made: the oldest go first.
fs::path SessionFile(const fs::path& folder, std::uint64_t seed) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The part of the current second in nanoseconds, padded to nine digits in the name so that
    // text order is also time order within a second.
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000;
    for (int n = 0;; ++n) {
        // The longest name, with a 20-digit seed, takes 68 characters, so 96 leaves room for the
        // terminator.
        char name[96];
        std::snprintf(name, sizeof name, "session-%s-%09lld-%02d-seed%llu.skyrec", stamp, static_cast<long long>(nanos), n,
                      static_cast<unsigned long long>(seed));
        // A taken name moves on to the next two-digit number; at 99 the search ends and that name
        // is used even if it exists.
        if (!fs::exists(folder / name) || n == 99) return folder / name;
    }
}

// Looks only at names of the session form, so the best-seed files in the same folder are never
// counted or removed. A folder that cannot be listed yields no entries.
void Prune(const fs::path& folder) {
    std::vector<fs::path> sessions;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with("session-") && entry.path().extension() == ".skyrec")
            sessions.push_back(entry.path());
    std::sort(sessions.begin(), sessions.end());
    // Removes from the oldest end until kKeptSessions are left: with 23 files, indexes 0, 1 and 2
    // go. A failed removal is ignored.
    for (std::size_t i = 0; i + kKeptSessions < sessions.size(); ++i) fs::remove(sessions[i], ec);
}

// A tie keeps the older recording, since only a strictly higher score replaces it.
bool IsBetterThanKept(const platform::Recording& r, const std::string& bestPath) {
    try {
        return r.bestScore > platform::DecodeRecording(platform::ReadRegularFile(bestPath, kMaxRecordingBytes)).bestScore;
    } catch (const std::exception&) {
        return true;  // none kept, or one that no longer reads
    }
}

}  // namespace

// Call it before the session changes its data folder, or the captured files will not be the ones
// the session started from.
platform::Recording StartRecording(std::uint64_t seed) {
    platform::Recording r;
    r.version = GameVersion();
    r.seed = seed;
    const std::string folder = platform::DataFolder::Path();
    r.startSave = ReadIfThere(folder + "/" + kSaveName);
    r.startPreferences = ReadIfThere(folder + "/" + kPreferencesName);
    return r;
}

bool KeepRecording(const platform::Recording& recording, const std::string& recordPath, std::string& error) {
    const auto bytes = platform::EncodeRecording(recording);
    bool ok = true;
    // Failures are gathered instead of ending the work, so one bad path does not stop the other
    // copies. Messages are joined with "; " after any text the caller left in error.
    auto write = [&](const std::string& path) {
        try {
            platform::ReplaceFileAtomically(path, bytes);
        } catch (const std::exception& e) {
            error += (error.empty() ? "" : "; ") + std::string(e.what());
            ok = false;
        }
    };
    if (!recordPath.empty()) write(recordPath);
    const fs::path folder = fs::path(platform::DataFolder::Path()) / "replays";
    std::error_code ec;
    // A failure here is not reported directly; the writes into the folder that follow report their
    // own.
    fs::create_directories(folder, ec);
    write(SessionFile(folder, recording.seed).string());
    const std::string best = (folder / ("best-seed" + std::to_string(recording.seed) + ".skyrec")).string();
    if (recording.bestScore > 0 && IsBetterThanKept(recording, best)) write(best);
    // Pruning comes after the new session is written, so that file is counted among those kept.
    Prune(folder);
    return ok;
}

std::optional<platform::Recording> ReadRecording(const std::string& path, std::string& error) {
    try {
        auto r = platform::DecodeRecording(platform::ReadRegularFile(path, kMaxRecordingBytes));
        // A recording that decodes may still be refused for this game version, and that refusal
        // reaches the caller as an error text too.
        platform::CheckPlayable(r, GameVersion());
        return r;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool RestoreStartFiles(const platform::Recording& recording, const std::string& folder, std::string& error) {
    try {
        // Empty bytes are skipped, not written as an empty file, so a file already in the folder
        // under that name stays.
        if (!recording.startSave.empty()) platform::ReplaceFileAtomically(folder + "/" + kSaveName, recording.startSave);
        if (!recording.startPreferences.empty())
            platform::ReplaceFileAtomically(folder + "/" + kPreferencesName, recording.startPreferences);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace skyswing
