/*
 * Serves preferences from a map in memory and writes the whole map back when one changes. Values
 * loads the file on first use and Store saves it; both rely on the caller holding prefsMutex,
 * which the public methods take. Reload only drops the map, so the next access reads the file
 * again.
 */
#include "platform/core/preferences.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <sstream>

#include "platform/core/atomic_file.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"

namespace platform {
namespace {

std::mutex prefsMutex;
// No value means not loaded yet; an empty map means loaded with nothing in it.
std::optional<std::map<std::string, std::string>> cache;

std::string PrefsPath() { return DataFolder::Path() + "/preferences.json"; }

std::map<std::string, std::string>& Values() {
    if (cache) return *cache;
    // Filled before reading, so a missing or malformed file counts as loaded and is not tried
    // again until Reload.
    cache.emplace();
    std::ifstream in(PrefsPath(), std::ios::binary);
    if (!in) return *cache;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, which fails the object check
    // below.
    const auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!doc.is_object()) {
        Log::Error("Preferences file " + PrefsPath() + " is unreadable; using defaults.");
        return *cache;
    }
    for (auto& [k, v] : doc.items())
        if (v.is_string()) (*cache)[k] = v.get<std::string>();
    return *cache;
}

// Needs a filled cache, so callers go through Values() first. After a failed write the change
// still holds in memory.
void Store() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : *cache) doc[k] = v;
    const std::string text = doc.dump(2);
    try {
        ReplaceFileAtomically(PrefsPath(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        Log::Error("Could not write preferences to " + PrefsPath() + ": " + e.what());
    }
}

}  // namespace

bool Preferences::HasKey(const std::string& key) {
    std::lock_guard lock(prefsMutex);
    return Values().contains(key);
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(prefsMutex);
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(prefsMutex);
    Values()[key] = value;
    Store();
}

void Preferences::DeleteKey(const std::string& key) {
    std::lock_guard lock(prefsMutex);
    // erase returns 0 for an unknown key, and the file is then left alone.
    if (Values().erase(key)) Store();
}

void Preferences::Reload() {
    std::lock_guard lock(prefsMutex);
    cache.reset();
}

}  // namespace platform
