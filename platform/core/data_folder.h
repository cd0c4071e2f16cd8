#pragma once
// The application's private data folder, where saves and preferences live.
#include <string>

namespace platform {

class DataFolder {
public:
    // Absolute path without a trailing separator: the override if one is set (the game's flag or
    // environment variable), otherwise SDL's preference path for the application.
    // The folder is created if missing.
    static std::string Path();
    static void SetOverride(const std::string& path);
    // Names the folder SDL's preference path makes for the application (set once at start).
    static void SetApplication(const std::string& organisation, const std::string& application);
};

}  // namespace platform
