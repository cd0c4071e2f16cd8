#include "platform/core/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/core/data_folder.h"
#include "platform/core/log.h"

namespace platform {
namespace {

std::mutex prefsMutex;
std::optional<std::map<std::string, std::string>> cache;

std::string PrefsPath() { return DataFolder::Path() + "/preferences.json"; }

std::map<std::string, std::string>& Values() {
    if (cache) return *cache;
    cache.emplace();
    std::ifstream in(PrefsPath(), std::ios::binary);
    if (!in) return *cache;
    std::stringstream ss;
    ss << in.rdbuf();
    const auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!doc.is_object()) {
        Log::Error("Preferences file " + PrefsPath() + " is unreadable; using defaults.");
        return *cache;
    }
    for (auto& [k, v] : doc.items())
        if (v.is_string()) (*cache)[k] = v.get<std::string>();
    return *cache;
}

void Store() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : *cache) doc[k] = v;
    const std::string err = WriteFileAtomically(PrefsPath(), doc.dump(2));
    if (!err.empty()) Log::Error("Could not write preferences to " + PrefsPath() + ": " + err);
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
    if (Values().erase(key)) Store();
}

void Preferences::Reload() {
    std::lock_guard lock(prefsMutex);
    cache.reset();
}

std::string WriteFileAtomically(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string temp = (folder / ("." + target.filename().string() + ".writing")).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string err = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return err;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string err = std::strerror(errno);
        ::unlink(temp.c_str());
        return err;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string err = std::strerror(errno);
        ::unlink(temp.c_str());
        return err;
    }
    if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

}  // namespace platform
