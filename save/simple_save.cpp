/*
 * Keeps the save table and its settings in one process-wide state behind a mutex, and carries out
 * the table and file operations on it. Table changes stay in memory until a save request hands
 * over to the worker, which uses the path and entry helpers defined here. Loading reads and
 * decodes the file without the lock, then swaps the result in under it. The mutex is not
 * recursive, so code holding it must not call a function that locks it again.
 */
#include "save/simple_save.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/regular_file.h"
#include "platform/core/tasks.h"
#include "platform/nrbf/format_error.h"
#include "platform/nrbf/utf8.h"
#include "save/save_time.h"
#include "save/simple_save_state.h"

namespace save {

using platform::Log;

SimpleSaveState& SaveState() {
    // The local static is built once, on first use, even when threads race for it.
    static SimpleSaveState state;
    return state;
}

StateLock LockState() { return StateLock(SaveState().mutex); }
// The argument is not inspected: the caller must see that it still owns the mutex, and must not
// use the reference after releasing it.
SimpleSaveFields& Fields(const StateLock&) { return SaveState().fields; }

bool IsBlank(const std::string& text) {
    // The unsigned char parameter matters, as isspace is undefined for the negative values that
    // UTF-8 bytes can have in a plain char. Empty text counts as blank, because all_of holds for
    // an empty range.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

namespace {

// Scans the entries in order, so if a loaded table held a key twice, the first one would be found.
SaveTable::iterator Find(SaveTable& table, const std::string& key) {
    return std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == key; });
}

const std::string& DefaultFilePath(SimpleSaveFields& f) {
    if (!f.defaultFilePath) f.defaultFilePath = platform::DataFolder::Path();
    return *f.defaultFilePath;
}

std::string CurrentSavePath(const SimpleSaveFields& f) {
    std::string path = f.savePath;
    // With savePath "/data/42", slot 3 gives "/data/42_3.sd" and slot -1 gives "/data/42.sd".
    if (f.currentSaveFileSlot != -1) path += "_" + std::to_string(f.currentSaveFileSlot);
    return path + std::string(SimpleSave::FILE_EXTENSION);
}

}  // namespace

std::string PathOrCurrent(const SimpleSaveFields& f, const std::string& filePath) {
    return IsBlank(filePath) ? CurrentSavePath(f) : filePath;
}

// A table that held text the file cannot carry would refuse every later write, so such text
// never gets in.
bool SaveEntry(SimpleSaveFields& f, const std::string& key, const std::string& value) {
    if (!platform::nrbf::IsValidUtf8(key) || !platform::nrbf::IsValidUtf8(value)) {
        Log::Error("Cannot save the KEY: " + platform::nrbf::Printable(key) +
                   " with VALUE: " + platform::nrbf::Printable(value) +
                   ": the text is not UTF-8, so no save file could hold it. The save data is unchanged.");
        return false;
    }
    if (auto found = Find(f.data, key); found != f.data.end()) {
        found->second = value;
        // Asking for the level first spares building the message on each save when nobody hears
        // it.
        if (Log::Heard(platform::LogLevel::Debug)) Log::Debug("Modified the KEY: " + key + " with VALUE: " + value);
    } else {
        f.data.emplace_back(key, value);
        if (Log::Heard(platform::LogLevel::Debug)) Log::Debug("Added a new KEY: " + key + " with VALUE: " + value);
    }
    return true;
}

void LogQueueCount(const SimpleSaveFields& f) {
    if (Log::Heard(platform::LogLevel::Debug))
        Log::Debug("Current Queued Save Request: " + std::to_string(f.operationQueue));
}

namespace {

// The name under which a file that could not be read is remembered: the file a write would
// replace (save_worker.cpp keeps it before it does).
std::string WriteTargetOf(const std::string& path) {
    try {
        return platform::ResolveWriteTarget(path);
    } catch (const std::system_error&) {
        return path;  // a loop of links: no write can reach it either
    }
}

// The path for a file operation, or nothing (after logging) before Init.
std::optional<std::string> FileOperationPath(const std::string& filePath) {
    // The lock ends with this function, so the caller's disk work runs without it, on a copy of
    // the path.
    const StateLock lock = LockState();
    const SimpleSaveFields& f = Fields(lock);
    if (!f.isInitialised) {
        Log::Error("SIMPLE SAVE NOT INITIALISED.");
        return std::nullopt;
    }
    return PathOrCurrent(f, filePath);
}

}  // namespace

void SimpleSave::Init(const std::string& id, const std::string& hash, std::int32_t /*slot*/) {
    const StateLock lock = LockState();
    SimpleSaveFields& f = Fields(lock);
    if (f.isInitialised) return;
    f.playerID = id;
    f.encrpytKey = hash;
    f.isInitialised = true;
    // Lets the first save request start a worker; while this is false, RequestSave only queues.
    f.isReady = true;
    // The slot suffix and extension are left out here; CurrentSavePath adds them at each use, so a
    // slot change takes effect without rebuilding this.
    f.savePath = DefaultFilePath(f) + "/" + f.playerID;
    f.currentSaveFileSlot = -1;
}

void SimpleSave::Save(const std::string& key, const std::string& value) {
    const StateLock lock = LockState();
    SaveEntry(Fields(lock), key, value);
}

std::string SimpleSave::Load(const std::string& key, const std::string& defaultValue) {
    const StateLock lock = LockState();
    auto& data = Fields(lock).data;
    const auto found = Find(data, key);
    return found != data.end() ? found->second : defaultValue;
}

bool SimpleSave::ExistKey(const std::string& key) {
    const StateLock lock = LockState();
    auto& data = Fields(lock).data;
    return Find(data, key) != data.end();
}

void SimpleSave::DeleteKey(const std::string& key) {
    const StateLock lock = LockState();
    auto& data = Fields(lock).data;
    const auto found = Find(data, key);
    if (found == data.end()) {
        Log::Debug("KEY: " + key + " does not exist.");
        return;
    }
    data.erase(found);
    Log::Debug("Removed the KEY: " + key);
}

void SimpleSave::SetSaveFileSlot(std::int32_t index) {
    const StateLock lock = LockState();
    Fields(lock).currentSaveFileSlot = index;
}

std::string SimpleSave::GetCurrentSavePath() {
    const StateLock lock = LockState();
    return CurrentSavePath(Fields(lock));
}

SaveHandle SimpleSave::SaveFile(const std::string& filePath) {
    return RequestSave(LockState(), filePath);
}

void SimpleSave::LoadFile(const std::string& filePath) {
    const auto path = FileOperationPath(filePath);
    if (!path) return;
    std::optional<SaveTable> loaded;
    std::string fault;
    try {
        const auto bytes = ReadSaveBytes(*path);
        // The inner try keeps the bytes in scope, so a stream that fails to decode can be gone
        // through again for the entries before the damage.
        try {
            loaded = platform::nrbf::ReadStringMap(bytes);
        } catch (const platform::nrbf::FormatError&) {
            auto recovered = platform::nrbf::RecoverStringMap(bytes);
            fault = recovered.fault.empty() ? "the stream holds no map of text to text" : recovered.fault;
            // With nothing recovered, loaded stays empty, and the code below then keeps the table
            // in memory.
            if (!recovered.entries.empty()) loaded = std::move(recovered.entries);
        }
    } catch (const platform::FileReadError& e) {
        if (e.kind() == platform::FileReadError::Kind::Missing) {
            Log::Info("NO FILE FOUND.");
            return;
        }
        fault = e.what();
        // Something that is not a plain file holds no progress to keep; a file we could not read may.
        if (e.kind() == platform::FileReadError::Kind::NotRegular) {
            Log::Error("Could not load the save file " + *path + ": it " + fault + ". The save data in memory is kept.");
            return;
        }
    } catch (const platform::nrbf::FormatError& e) {
        fault = e.what();
    }

    // Resolved before locking, because the mutex is not held across disk access. The name must
    // equal the one the worker looks up before writing, or the unreadable file would be replaced
    // without a copy being kept.
    const std::string target = fault.empty() ? std::string() : WriteTargetOf(*path);
    const StateLock lock = LockState();
    SimpleSaveFields& f = Fields(lock);
    if (!fault.empty()) {
        // Noted even when some entries were recovered, since the file may hold more than they do.
        f.unreadableFiles.insert(target);
        if (!loaded) {
            Log::Error("Could not load the save file " + *path + ": " + fault + ". The save data in memory is kept.");
            return;
        }
        Log::Error("Could not load the save file " + *path + " whole: " + fault + ". Recovered the " +
                   std::to_string(loaded->size()) + " entries before the damage.");
        f.data = std::move(*loaded);
        // Skips the version check, as the version entry may lie beyond the damage.
        return;
    }
    // An empty fault means the first decode succeeded, so loaded holds a table here, possibly one
    // with no entries.
    f.data = std::move(*loaded);
    const auto version = Find(f.data, std::string(SAVE_FILE_VERSION));
    // A missing or different version is only logged; the table just loaded stays in use.
    if (version != f.data.end() && version->second == SAVE_MANAGER_VERSION)
        Log::Info("FILE LOADED");
    else
        Log::Error("SAVE FILE VERSION MISMATCHED. POSSIBLE DATA CORRUPTION.");
}

bool SimpleSave::DeleteFile(const std::string& filePath) {
    const auto path = FileOperationPath(filePath);
    if (!path) return false;
    try {
        // Both filesystem calls here throw on failure, and the handler below turns that into a log
        // line and false.
        if (!std::filesystem::exists(*path)) {
            Log::Info("NO SAVE FILE FOUND.");
            return false;
        }
        std::filesystem::remove(*path);
        Log::Info("FILE DELETED.");
        return true;
    } catch (const std::filesystem::filesystem_error& e) {
        Log::Error("Could not delete the save file " + *path + ": " + e.code().message());
        return false;
    }
}

std::chrono::local_seconds SimpleSave::GetSaveDateTime() {
    // Returned before Init, when the table has no time entry, and when its text does not parse.
    constexpr auto kZero = std::chrono::local_days{std::chrono::year{1} / std::chrono::January / 1};
    std::string text;
    {
        const StateLock lock = LockState();
        SimpleSaveFields& f = Fields(lock);
        const auto found = Find(f.data, std::string(SAVE_FILE_DATE_TIME));
        if (!f.isInitialised || found == f.data.end()) return std::chrono::local_seconds{kZero};
        text = found->second;
    }
    const auto utc = ParseSaveTime(text);
    if (!utc) {
        Log::Error("The save time \"" + text + "\" is not a date and time.");
        return std::chrono::local_seconds{kZero};
    }
    return ToLocalTime(*utc);
}

void SimpleSave::UpdateEntryKeys() {
    {
        const StateLock lock = LockState();
        SimpleSaveFields& f = Fields(lock);
        const SaveTable pairs = f.remappedKeys;
        // Pairs are applied in order, and those moved before a stop stay moved in memory. With the
        // default pair, an entry HighScore = "900" becomes HighScoreV2 = "900".
        for (const auto& [oldKey, newKey] : pairs) {
            const auto old = Find(f.data, oldKey);
            if (old == f.data.end()) {
                Log::Error("Cannot move the KEY: " + oldKey + " to " + newKey + ": " + oldKey + " does not exist.");
                return;
            }
            if (Find(f.data, newKey) != f.data.end()) {
                Log::Error("Cannot move the KEY: " + oldKey + " to " + newKey + ": " + newKey + " already exists.");
                return;
            }
            // The value is taken out before the erase, which invalidates old. The renamed entry
            // goes to the end of the table instead of keeping its place.
            std::string value = std::move(old->second);
            f.data.erase(old);
            f.data.emplace_back(newKey, std::move(value));
        }
    }
    // Must stay outside the block above: SaveFile locks the mutex itself and would deadlock if it
    // were still held. The empty path selects the active slot's file.
    SaveFile("");
}

void SimpleSave::SetWriteStepHookForTests(platform::WriteStepHook hook) {
    const StateLock lock = LockState();
    Fields(lock).writeStepHook = std::move(hook);
}

std::optional<std::string> SimpleSave::TakeNotice() {
    const StateLock lock = LockState();
    // Reading and clearing under one lock means a notice the worker sets meanwhile cannot be wiped
    // unseen.
    return std::exchange(Fields(lock).notice, std::nullopt);
}

void SimpleSave::SetWorkerStarterForTests(std::function<void(std::function<void()>)> starter) {
    const StateLock lock = LockState();
    // RequestSave calls the starter with the lock still held, and the worker's first step takes
    // that lock, so a starter must not run the worker inline.
    Fields(lock).startWorker = std::move(starter);
}

void SimpleSave::ResetForTests() {
    // The order matters: a finishing worker posts completions, and draining runs them. Both lock
    // the state themselves, so the two steps come before this function takes the lock, and the
    // fields are replaced only once nothing uses them.
    platform::Tasks::WaitIdle();
    platform::MainThreadQueue::Drain();
    const StateLock lock = LockState();
    Fields(lock) = SimpleSaveFields{};
}

}  // namespace save
