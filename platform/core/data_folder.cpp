#include "platform/core/data_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/core/log.h"

namespace platform {
namespace {

std::mutex folderMutex;
std::string overridePath;

std::string StripSeparator(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}

}  // namespace

void DataFolder::SetOverride(const std::string& path) {
    std::lock_guard lock(folderMutex);
    overridePath = path;
}

std::string DataFolder::Path() {
    std::string chosen;
    {
        std::lock_guard lock(folderMutex);
        chosen = overridePath;
    }
    if (chosen.empty()) {
        if (const char* env = std::getenv("SKYSWING_DATA_DIR"); env && *env) chosen = env;
    }
    if (chosen.empty()) {
        if (char* pref = SDL_GetPrefPath("Skyswing", "Skyswing")) {
            chosen = pref;
            SDL_free(pref);
        } else {
            chosen = std::filesystem::temp_directory_path() / "skyswing";
        }
    }
    std::error_code ec;
    auto abs = std::filesystem::absolute(chosen, ec);
    if (!ec) chosen = abs.string();
    std::filesystem::create_directories(chosen, ec);
    if (ec) Log::Error("Could not create the data folder " + chosen + ": " + ec.message());
    return StripSeparator(chosen);
}

}  // namespace platform
