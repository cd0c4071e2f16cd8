/*
 * Works out where the program keeps its data and tries to create that folder. The setters only
 * store strings; Path builds the answer afresh at each call, so a later override takes effect at
 * once. An override wins over SDL's preference path, and the system's temporary folder stands in
 * when SDL gives none.
 */
#include "platform/core/data_folder.h"

#include <SDL.h>

#include <filesystem>
#include <mutex>

#include "platform/core/log.h"

namespace platform {
namespace {

std::mutex folderMutex;
std::string overridePath;
std::string organisationName = "Game";
std::string applicationName = "Game";

// A lone "/" is kept, since stripping it would leave no path.
std::string StripSeparator(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}

}  // namespace

void DataFolder::SetApplication(const std::string& organisation, const std::string& application) {
    std::lock_guard lock(folderMutex);
    organisationName = organisation;
    applicationName = application;
}

void DataFolder::SetOverride(const std::string& path) {
    std::lock_guard lock(folderMutex);
    overridePath = path;
}

std::string DataFolder::Path() {
    std::string chosen, organisation, application;
    {
        // Copied under the lock so that the SDL and file system calls below run without it.
        std::lock_guard lock(folderMutex);
        chosen = overridePath;
        organisation = organisationName;
        application = applicationName;
    }
    if (chosen.empty()) {
        if (char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str())) {
            chosen = pref;
            SDL_free(pref);
        } else {
            chosen = std::filesystem::temp_directory_path() / application;
        }
    }
    std::error_code ec;
    auto abs = std::filesystem::absolute(chosen, ec);
    if (!ec) chosen = abs.string();
    std::filesystem::create_directories(chosen, ec);
    // A failure is only logged; the path is returned all the same.
    if (ec) Log::Error("Could not create the data folder " + chosen + ": " + ec.message());
    return StripSeparator(chosen);
}

}  // namespace platform
