#pragma once
// The application's private data folder, where saves and preferences live.
#include <string>

namespace platform {

class DataFolder {
public:
    // Absolute path without a trailing separator. Order of precedence: SetOverride
    // (the --data-dir flag), the SKYSWING_DATA_DIR environment variable, SDL's preference path.
    // The folder is created if missing.
    static std::string Path();
    static void SetOverride(const std::string& path);
};

}  // namespace platform
