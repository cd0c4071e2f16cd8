/*
 * Gives a file a second name, stamped with the time, so its bytes outlast a replacement.
 * KeepUnreadable tries a hard link first and falls back to a byte copy through ReadRegularFile and
 * WriteNewFile. Both ways refuse a name that is taken, which sends the loop on to the next suffix.
 */
#include "platform/core/keep_aside.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "platform/core/atomic_file.h"
#include "platform/core/regular_file.h"

namespace platform {
namespace {

// Attempt 0 adds no suffix and attempt 1 adds "-2", as the plain name counts as the first.
std::string UnreadableCopyName(const std::string& target, int attempt) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return target + ".unreadable-" + stamp + (attempt == 0 ? "" : "-" + std::to_string(attempt + 1));
}

}  // namespace

std::string KeepUnreadable(const std::string& target) {
    constexpr int kAttempts = 100;
    constexpr std::size_t kMaxCopyBytes = std::size_t{1} << 30;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string copy = UnreadableCopyName(target, attempt);
        if (::link(target.c_str(), copy.c_str()) == 0) return copy;
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return {};  // gone meanwhile: nothing left to keep
        try {
            WriteNewFile(copy, ReadRegularFile(target, kMaxCopyBytes));
            return copy;
        } catch (const std::system_error& e) {
            // A FileReadError is no std::system_error, so a failed read leaves the loop at once.
            if (e.code() == std::errc::file_exists) continue;
            throw;
        }
    }
    throw std::system_error(EEXIST, std::generic_category(), "finding a free name for a copy of " + target);
}

}  // namespace platform
