/*
 * Asks SDL for the executable's folder and builds paths from it, with an empty string passed on
 * when it is unknown.
 */
#include "platform/core/install_location.h"

#include <SDL.h>

#include <filesystem>

namespace platform {

std::string ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir(base);
    SDL_free(base);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

std::string BesideExecutable(const std::string& relative) {
    const std::string dir = ExecutableDir();
    if (dir.empty()) return {};
    // Normalised as text, without a look at the disk: "../share/app" from "/opt/game/bin" gives
    // "/opt/game/share/app".
    return (std::filesystem::path(dir) / relative).lexically_normal().string();
}

}  // namespace platform
