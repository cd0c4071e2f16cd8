#pragma once
// A fresh, private folder under the system's temporary folder for one test.
#include <stdlib.h>

#include <filesystem>
#include <string>

// The new folder's path, or empty if it could not be made.
[[nodiscard]] inline std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}
