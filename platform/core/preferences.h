#pragma once
// The preference store: text values kept in a small JSON file in the data folder, replaced
// atomically on every change so a crash never leaves half a file.
#include <string>

namespace platform {

class Preferences {
public:
    [[nodiscard]] static bool HasKey(const std::string& key);
    [[nodiscard]] static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    // Forgets what is in memory; the next read loads the file again (tests, a changed data folder).
    static void Reload();
};

// Writes `bytes` to `path` so that readers see the old file or the new one, never a mix:
// a temporary file beside it, flushed and synced, renamed over it, then the folder synced.
// Returns an empty text on success, otherwise the cause.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace platform
