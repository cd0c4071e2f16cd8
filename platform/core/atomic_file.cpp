/*
 * Writes files so that a reader finds either the old content or the new one, not a half-written
 * mix. The bytes go to a temporary file in the target's folder, are synced, and are then renamed
 * over the target, after which the folder is synced as well. Failures are thrown as system errors
 * carrying the errno, and the temporary is removed on the way out. Separate paths create a file
 * that must not exist yet and write straight into things that are not regular files. FolderLock
 * lets cooperating processes take turns in one folder.
 */
#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;             // as the kernel allows in one lookup
constexpr int kMaxTemporaryAttempts = 16;  // names taken by something else are skipped

// The default argument is evaluated at the call, so it picks up the errno of the step that just
// failed. An errno of 0 is reported as EIO, since a thrown error with code 0 would read as
// success.
[[noreturn]] void ThrowErrno(const std::string& what, int error = errno) {
    throw std::system_error(error ? error : EIO, std::generic_category(), what);
}

std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    // A bare file name has no parent path, and an empty string cannot be opened as a folder.
    return folder.empty() ? "." : folder;
}

// A single write may take only part of the bytes, so the loop goes on with the rest, and a call
// interrupted by a signal is repeated. On false, errno holds the reason.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // close may change errno, and the caller reports the one from fsync.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

// A process id from a temporary's name, when the name is one of ours.
std::optional<pid_t> WriterOf(const std::string& name, const std::string& prefix) {
    // For the target "a.dat", the name "a.dat.partial-1234-0" gives 1234. A name without the
    // second dash, or with anything but a positive number before it, is not taken for a temporary.
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    long pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + (dash == std::string::npos ? 0 : dash), pid);
    if (dash == std::string::npos || error != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
    return static_cast<pid_t>(pid);
}

// Temporaries of writers that were killed mid-write: their process is gone. Ours and those of
// live writers are left alone; so is anything that is not a plain file.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string prefix = fs::path(TemporaryPrefixFor(target)).filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const auto pid = WriterOf(it->path().filename().string(), prefix);
        // Signal 0 sends nothing and only tests whether the process exists. Only ESRCH proves that
        // it is gone; EPERM, for instance, means that it lives under another user.
        if (!pid || *pid == ::getpid() || ::kill(*pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored)) fs::remove(it->path(), ignored);
    }
}

// One replacement, run once. Its members track what still has to be undone: the destructor closes
// an open descriptor and unlinks a temporary that was not renamed, so an exception from any step
// cleans up after itself.
class Replacement {
public:
    // Links are resolved first, so the rename replaces the file they lead to and leaves the links
    // in place.
    Replacement(const std::string& path, const WriteStepHook& hook) : target_(ResolveWriteTarget(path)), hook_(hook) {}
    ~Replacement() {
        if (fd_ >= 0) ::close(fd_);
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    void Run(std::span<const std::uint8_t> bytes) {
        RemoveStaleTemporaries(target_);
        Step(WriteStep::CreateTemporary, "creating a temporary file beside " + target_, [&] { return Create(); });
        Step(WriteStep::WriteBytes, "writing " + temporary_, [&] { return WriteAll(fd_, bytes); });
        // Must come before the rename; otherwise a crash could leave the new name pointing at data
        // that had not reached the disk.
        Step(WriteStep::SyncFile, "syncing " + temporary_, [&] { return ::fsync(fd_) == 0; });
        Step(WriteStep::CloseFile, "closing " + temporary_, [&] {
            const int fd = fd_;
            // Cleared before closing, so that the destructor does not close the same number again
            // if close reports an error.
            fd_ = -1;
            return ::close(fd) == 0;
        });
        Step(WriteStep::Rename, "renaming " + temporary_ + " to " + target_, [&] {
            if (::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
            // The temporary name no longer exists, so there is nothing left for the destructor to
            // unlink.
            temporary_.clear();
            return true;
        });
        const std::string folder = FolderOf(target_);
        // Makes the rename itself durable. If this step fails, the exception comes although the
        // new content is already in place.
        Step(WriteStep::SyncFolder, "syncing the folder " + folder, [&] { return SyncFolder(folder); });
    }

private:
    template <typename Action>
    void Step(WriteStep step, const std::string& what, Action action) {
        // A nonzero value from the hook is thrown as that errno and the step is not carried out,
        // which lets a caller provoke a failure at a chosen point.
        if (const int injected = hook_ ? hook_(step) : 0; injected != 0) ThrowErrno(what, injected);
        // Keeps an error left over from earlier calls from being reported for this step.
        errno = 0;
        if (!action()) ThrowErrno(what);
    }

    // A name nobody holds, opened exclusively: a link or file planted there is never followed
    // or truncated. The new file takes the permissions of the one it replaces.
    bool Create() {
        // Shared by all replacements in the process, so threads writing at the same time try
        // different names; the process id in the prefix separates processes.
        static std::atomic<unsigned> counter{0};
        const std::string prefix = TemporaryPrefixFor(target_) + std::to_string(::getpid()) + "-";
        for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
            const std::string name = prefix + std::to_string(counter++);
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd_ >= 0) {
                temporary_ = name;
                break;
            }
            // Only a taken name is worth another attempt; other errors would come again.
            if (errno != EEXIST) return false;
        }
        if (fd_ < 0) return false;
        struct stat old {};
        // Set with fchmod because the mode given to open is cut down by the umask.
        if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return ::fchmod(fd_, old.st_mode & 07777) == 0;
        return true;
    }

    std::string target_;
    std::string temporary_;  // while it exists under that name
    const WriteStepHook& hook_;
    int fd_ = -1;
};

}  // namespace

// Follows links one at a time and returns the first path that is not one, which need not exist
// yet. Chains longer than the limit, including circles, end in ELOOP.
std::string ResolveWriteTarget(const std::string& path) {
    fs::path current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) ThrowErrno("following the link " + current.string(), ec.value());
        // A relative link counts from the folder that holds it: "/a/b" pointing to "c" leads to
        // "/a/c".
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    ThrowErrno("following the links from " + path, ELOOP);
}

std::string TemporaryPrefixFor(const std::string& path) { return path + ".partial-"; }

void ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, const WriteStepHook& hook) {
    Replacement(path, hook).Run(bytes);
}

// Fails if anything already has this name, even a dangling link. The file is readable and writable
// by its owner only, and is removed again if writing or syncing fails.
void WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) ThrowErrno("creating " + path);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        ThrowErrno("writing " + path, error);
    }
}

void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    struct stat info {};
    // A missing path or a regular file is replaced atomically. Devices and pipes are written to
    // directly, because a rename would put a regular file in their place.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        ReplaceFileAtomically(path, bytes);
        return;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) ThrowErrno("opening " + path);
    const bool written = WriteAll(fd, bytes);
    const int error = errno;
    // A write error is the earlier cause, so it takes precedence over one from close.
    if (::close(fd) != 0 && written) ThrowErrno("closing " + path);
    if (!written) ThrowErrno("writing " + path, error);
}

// Waits until no one else holds the lock. It is taken on the folder because a rename gives the
// target a new inode, and a lock on the old file would not hold back those who open the new one.
// It binds only those who also take it.
FolderLock::FolderLock(const std::string& file) {
    const std::string folder = FolderOf(ResolveWriteTarget(file));
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) ThrowErrno("opening the folder " + folder);
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd_);
        ThrowErrno("locking the folder " + folder, error);
    }
}

// Closing the descriptor releases the lock.
FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace platform
