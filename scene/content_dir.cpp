/*
 * Chooses the content folder by where the executable sits: the source tree's for the build folder,
 * else the installed one.
 */
#include "scene/content_dir.h"

#include <filesystem>

#include "platform/core/install_location.h"

namespace skyswing {

std::string ContentDir() {
    const std::string exe = platform::ExecutableDir();
    std::error_code ec;
    // An unknown executable folder counts as the build folder; a failed comparison gives false
    // through `ec` instead of throwing.
    if (exe.empty() || std::filesystem::equivalent(exe, SKYSWING_BUILD_DIR, ec)) return SKYSWING_CONTENT_DIR;
    return platform::BesideExecutable(SKYSWING_INSTALLED_CONTENT_DIR);
}

}  // namespace skyswing
