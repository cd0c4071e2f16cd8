// Save requests and the save worker: at most one write in flight; requests that arrive during
// it are counted and served together by one more write per path asked for, and every request's
// handle reports the fate of the write that carries its data.

#include <algorithm>
#include <deque>
#include <system_error>

#include "platform/core/keep_aside.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "save/save_time.h"
#include "save/simple_save_state.h"

namespace save {
namespace {

using platform::Log;

SaveHandle Served(SaveResult result) {
    std::promise<SaveResult> promise;
    promise.set_value(std::move(result));
    return promise.get_future().share();
}

// Completions run on the main thread in a later frame, as game code expects of a handle. The
// promise is wrapped here, on the worker, so the request itself allocates only its promise.
void Complete(std::promise<SaveResult> done, SaveResult result) {
    auto promise = std::make_shared<std::promise<SaveResult>>(std::move(done));
    platform::MainThreadQueue::Post([promise, result = std::move(result)] {
        {
            const StateLock lock = LockState();
            LogQueueCount(Fields(lock));
        }
        promise->set_value(result);
    });
}

bool IsDiskTrouble(const std::error_code& code) {
    return code == std::errc::no_space_on_device || code == std::errc::read_only_file_system ||
           code.value() == EDQUOT;
}

// A file the load found unreadable is kept aside first; a failure to keep it fails the write.
void KeepIfUnreadable(const std::string& target) {
    {
        const StateLock lock = LockState();
        if (!Fields(lock).unreadableFiles.contains(target)) return;
    }
    std::string copy;
    try {
        copy = platform::KeepUnreadable(target);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the unreadable file there could not be kept aside (") + e.what() +
                                 "), so it is not replaced");
    }
    if (!copy.empty()) Log::Warning("The unreadable save file " + target + " is kept as " + copy + ".");
    const StateLock lock = LockState();
    Fields(lock).unreadableFiles.erase(target);
}

void Report(const std::string& path, const SaveResult& result, bool diskTrouble) {
    const StateLock lock = LockState();
    SimpleSaveFields& f = Fields(lock);
    if (result.Ok()) {
        Log::Info("FILE SAVED");
        if (f.lastWriteFailed) Log::Warning("The save file " + path + " is written again; the earlier failure is over.");
        if (f.lastWriteFailed && f.diskTroubleShown) f.notice = "Progress is saved again.";
    } else {
        Log::Error(result.error);
        if (diskTrouble && !f.diskTroubleShown) {
            f.diskTroubleShown = true;
            f.notice = "Progress cannot be saved: the disk is full or read-only.";
        }
    }
    f.lastWriteFailed = !result.Ok();
}

// Stamps the table and writes a snapshot of it.
SaveResult WriteOnce(const std::string& filePath) {
    SaveTable snapshot;
    std::string path;
    platform::WriteStepHook hook;
    {
        const StateLock lock = LockState();
        SimpleSaveFields& f = Fields(lock);
        SaveEntry(f, std::string(SimpleSave::SAVE_FILE_VERSION), std::string(SimpleSave::SAVE_MANAGER_VERSION));
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        SaveEntry(f, std::string(SimpleSave::SAVE_FILE_DATE_TIME), FormatSaveTime(now));
        path = PathOrCurrent(f, filePath);
        snapshot = f.data;
        hook = f.writeStepHook;
    }
    SaveResult result;
    bool diskTrouble = false;
    try {
        const std::string target = platform::ResolveWriteTarget(path);
        // Another program editing the file (skyswing-save) holds this across its change.
        const platform::FolderLock folderLock(target);
        KeepIfUnreadable(target);
        WriteSaveTable(target, snapshot, hook);
    } catch (const std::system_error& e) {
        result.error = "Could not write the save file " + path + ": " + e.what();
        diskTrouble = IsDiskTrouble(e.code());
    } catch (const std::exception& e) {
        result.error = "Could not write the save file " + path + ": " + e.what();
    }
    Report(path, result, diskTrouble);
    return result;
}

// The save worker: writes, then as long as requests were counted meanwhile, takes them all
// (the count back at 0) and writes once per path they asked for, in the order first asked.
void SaveWorker() {
    std::deque<QueuedWrite> writes;
    {
        const StateLock lock = LockState();
        SimpleSaveFields& f = Fields(lock);
        if (!f.startingWrite) return;  // the store was reset since
        writes.push_back(std::move(*f.startingWrite));
        f.startingWrite.reset();
    }
    while (!writes.empty()) {
        QueuedWrite write = std::move(writes.front());
        writes.pop_front();
        SaveResult result = WriteOnce(write.path);
        {
            const StateLock lock = LockState();
            SimpleSaveFields& f = Fields(lock);
            if (writes.empty() && !f.queued.empty()) {
                Log::Debug("Queued Save Request Found!");
                f.operationQueue = 0;
                for (auto& queued : f.queued) writes.push_back(std::move(queued));
                f.queued.clear();
            }
            if (writes.empty()) f.isReady = true;
        }
        Complete(std::move(write.done), std::move(result));
    }
}

}  // namespace

SaveHandle RequestSave(StateLock lock, const std::string& filePath) {
    SimpleSaveFields& f = Fields(lock);
    if (!f.isInitialised) return Served({});
    std::string path = IsBlank(filePath) ? std::string() : filePath;
    if (!f.isReady) {
        ++f.operationQueue;
        LogQueueCount(f);
        auto same = std::find_if(f.queued.begin(), f.queued.end(), [&](const QueuedWrite& q) { return q.path == path; });
        if (same == f.queued.end()) same = f.queued.insert(f.queued.end(), QueuedWrite{std::move(path), {}});
        return same->handle;
    }
    f.isReady = false;
    f.startingWrite.emplace(QueuedWrite{std::move(path), {}});
    SaveHandle handle = f.startingWrite->handle;
    try {
        if (f.startWorker) {
            f.startWorker(SaveWorker);
        } else {
            lock.unlock();
            platform::Tasks::RunOnWorker(SaveWorker);
        }
    } catch (const std::exception& e) {
        if (!lock.owns_lock()) lock.lock();
        f.isReady = true;  // no write is in flight, so the next request may try again
        SaveResult failed{"Could not start the save worker: " + std::string(e.what())};
        Log::Error(failed.error);
        f.startingWrite->done.set_value(std::move(failed));
        f.startingWrite.reset();
    }
    return handle;
}

}  // namespace save
