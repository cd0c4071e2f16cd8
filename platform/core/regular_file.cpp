/*
 * Opens a path without waiting, checks what was opened, then reads it whole into memory within a
 * limit. ReadRegularFile checks the descriptor held by OpenFile rather than the path again, so the
 * checks describe the very file that is read. Problems with the file leave as FileReadError, and
 * OpenFile closes the descriptor on the way out.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

using Kind = FileReadError::Kind;

[[noreturn]] void Refuse(const struct stat& info) {
    throw FileReadError(Kind::NotRegular, S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file");
}

class OpenFile {
public:
    explicit OpenFile(const std::string& path) {
        // Non-blocking, so that opening a pipe returns at once; it is refused just after.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ >= 0) return;
        // Kept because the stat call below may overwrite errno.
        const int error = errno;
        if (error == ENOENT) throw FileReadError(Kind::Missing, std::strerror(error));
        struct stat info {};
        // Some things already fail at open, such as a socket or a folder without read permission;
        // they are still reported as not regular.
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) Refuse(info);
        throw FileReadError(Kind::Failed, std::string("cannot open the file: ") + std::strerror(error));
    }
    // Runs only when the constructor finished, so fd_ is open here.
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Reads errno, so it must directly follow the call that failed.
[[noreturn]] void Failed(const char* step) {
    throw FileReadError(Kind::Failed, std::string(step) + ": " + std::strerror(errno));
}

}  // namespace

std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    const OpenFile file(path);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) Failed("cannot inspect the file");
    if (!S_ISREG(info.st_mode)) Refuse(info);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        throw FileReadError(Kind::TooLarge, "is " + std::to_string(info.st_size) + " bytes, more than the " +
                                                std::to_string(maxBytes) + " allowed");
    }
    // Read to the end rather than to the size seen: a file that grows or shrinks meanwhile is
    // taken as it is, within the limit.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The buffer may reach maxBytes + 1 bytes, and filling that proves the file too long:
            // with a limit of 10, the eleventh byte ends here.
            if (bytes.size() > maxBytes) {
                throw FileReadError(Kind::TooLarge, "grew beyond the " + std::to_string(maxBytes) + " bytes allowed");
            }
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(file.fd(), bytes.data() + used, bytes.size() - used);
        // A signal interrupted the read before it took anything, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Failed("cannot read the file");
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace platform
