#pragma once
// The preference store: text values kept in a small JSON file in the data folder, replaced
// crash-safely on every change so a crash never leaves half a file.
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

}  // namespace platform
