#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

class Replacement {
public:
    Replacement(const std::string& path, const WriteStepHook& hook)
        : path_(path), temporary_(TemporaryPathFor(path)), hook_(hook) {}
    ~Replacement() {
        if (fd_ >= 0) ::close(fd_);
        if (temporaryExists_) ::unlink(temporary_.c_str());
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    void Run(std::span<const std::uint8_t> bytes) {
        Step(WriteStep::CreateTemporary, "creating " + temporary_, [&] {
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            temporaryExists_ = fd_ >= 0;
            return fd_ >= 0;
        });
        Step(WriteStep::WriteBytes, "writing " + temporary_, [&] { return WriteAll(bytes); });
        Step(WriteStep::SyncFile, "syncing " + temporary_, [&] { return ::fsync(fd_) == 0; });
        Step(WriteStep::CloseFile, "closing " + temporary_, [&] {
            const int fd = fd_;
            fd_ = -1;
            return ::close(fd) == 0;
        });
        Step(WriteStep::Rename, "renaming " + temporary_ + " to " + path_, [&] {
            if (::rename(temporary_.c_str(), path_.c_str()) != 0) return false;
            temporaryExists_ = false;
            return true;
        });
        const std::string folder = std::filesystem::path(path_).parent_path().string();
        Step(WriteStep::SyncFolder, "syncing the folder " + folder, [&] { return SyncFolder(folder); });
    }

private:
    template <typename Action>
    void Step(WriteStep step, const std::string& what, Action action) {
        if (hook_ && !hook_(step)) throw std::system_error(EIO, std::generic_category(), what);
        errno = 0;
        if (!action()) throw std::system_error(errno ? errno : EIO, std::generic_category(), what);
    }

    bool WriteAll(std::span<const std::uint8_t> bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
        return true;
    }

    static bool SyncFolder(const std::string& folder) {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::fsync(fd) == 0;
        const int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return ok;
    }

    std::string path_;
    std::string temporary_;
    const WriteStepHook& hook_;
    int fd_ = -1;
    bool temporaryExists_ = false;
};

}  // namespace

std::string TemporaryPathFor(const std::string& path) { return path + ".partial"; }

void ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, const WriteStepHook& hook) {
    Replacement(path, hook).Run(bytes);
}

}  // namespace platform
