#include "save/simple_save.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "save/save_time.h"
#include "save/simple_save_state.h"

namespace save {

using platform::Log;

SimpleSaveState& SaveState() {
    static SimpleSaveState state;
    return state;
}

namespace {

// Which thread a served request's completion runs on.
enum class CompletionThread { Main, Worker };

using Lock = std::unique_lock<std::mutex>;

SimpleSaveFields& Fields(const Lock&) { return SaveState().fields; }
Lock LockState() { return Lock(SaveState().mutex); }

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

SaveTable::iterator Find(SaveTable& table, const std::string& key) {
    return std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == key; });
}

const std::string& DefaultFilePath(SimpleSaveFields& f) {
    if (!f.defaultFilePath) f.defaultFilePath = platform::DataFolder::Path();
    return *f.defaultFilePath;
}

std::string CurrentSavePath(const SimpleSaveFields& f) {
    std::string path = f.savePath;
    if (f.currentSaveFileSlot != -1) path += "_" + std::to_string(f.currentSaveFileSlot);
    return path + std::string(SimpleSave::FILE_EXTENSION);
}

std::string PathOrCurrent(const SimpleSaveFields& f, const std::string& filePath) {
    return IsBlank(filePath) ? CurrentSavePath(f) : filePath;
}

void SaveEntry(SimpleSaveFields& f, const std::string& key, const std::string& value) {
    if (auto found = Find(f.data, key); found != f.data.end()) {
        found->second = value;
        Log::Info("Modified the KEY: " + key + " with VALUE: " + value);
    } else {
        f.data.emplace_back(key, value);
        Log::Info("Added a new KEY: " + key + " with VALUE: " + value);
    }
}

void LogQueueCount(const SimpleSaveFields& f) {
    Log::Info("Current Queued Save Request: " + std::to_string(f.operationQueue));
}

SaveHandle Served(SaveResult result) {
    std::promise<SaveResult> promise;
    promise.set_value(std::move(result));
    return promise.get_future().share();
}

SaveHandle RequestSave(SimpleSaveFields& f, const std::string& filePath, CompletionThread completion);

void Complete(std::shared_ptr<std::promise<SaveResult>> promise, SaveResult result, CompletionThread completion) {
    auto finish = [promise, result = std::move(result)] {
        {
            const Lock lock = LockState();
            LogQueueCount(Fields(lock));
        }
        promise->set_value(result);
    };
    if (completion == CompletionThread::Main)
        platform::MainThreadQueue::Post(std::move(finish));
    else
        finish();
}

// The save worker: stamps the table, writes a snapshot of it, then serves the requests counted
// meanwhile with one more write.
void SaveFileAsync(const std::string& filePath, std::shared_ptr<std::promise<SaveResult>> promise,
                   CompletionThread completion) {
    SaveTable snapshot;
    std::string path;
    platform::WriteStepHook hook;
    {
        const Lock lock = LockState();
        SimpleSaveFields& f = Fields(lock);
        SaveEntry(f, std::string(SimpleSave::SAVE_FILE_VERSION), std::string(SimpleSave::SAVE_MANAGER_VERSION));
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        SaveEntry(f, std::string(SimpleSave::SAVE_FILE_DATE_TIME), FormatSaveTime(now));
        path = PathOrCurrent(f, filePath);
        snapshot = f.data;
        hook = f.writeStepHook;
    }
    SaveResult result;
    try {
        WriteSaveTable(path, snapshot, hook);
        Log::Info("FILE SAVED");
    } catch (const std::exception& e) {
        result.error = "Could not write the save file " + path + ": " + e.what();
        Log::Error(result.error);
    }
    {
        // A failed write leaves the store ready as well, so that the next request writes again.
        const Lock lock = LockState();
        SimpleSaveFields& f = Fields(lock);
        f.isReady = true;
        if (f.operationQueue >= 1) {
            Log::Info("Queued Save Request Found!");
            f.operationQueue = 0;
            RequestSave(f, "", CompletionThread::Worker);
        }
    }
    Complete(std::move(promise), std::move(result), completion);
}

// The caller holds the lock, so the ready test and the start of a write cannot interleave with
// the end of another write.
SaveHandle RequestSave(SimpleSaveFields& f, const std::string& filePath, CompletionThread completion) {
    if (!f.isInitialised) return Served({});
    if (!f.isReady) {
        ++f.operationQueue;
        LogQueueCount(f);
        return Served({});
    }
    f.isReady = false;
    auto promise = std::make_shared<std::promise<SaveResult>>();
    SaveHandle handle = promise->get_future().share();
    platform::Tasks::RunOnWorker(
        [filePath, promise, completion] { SaveFileAsync(filePath, promise, completion); });
    return handle;
}

// The path for a file operation, or nothing (after logging) before Init.
std::optional<std::string> FileOperationPath(const std::string& filePath) {
    const Lock lock = LockState();
    const SimpleSaveFields& f = Fields(lock);
    if (!f.isInitialised) {
        Log::Error("SIMPLE SAVE NOT INITIALISED.");
        return std::nullopt;
    }
    return PathOrCurrent(f, filePath);
}

}  // namespace

void SimpleSave::Init(const std::string& id, const std::string& hash, std::int32_t /*slot*/) {
    const Lock lock = LockState();
    SimpleSaveFields& f = Fields(lock);
    if (f.isInitialised) return;
    f.playerID = id;
    f.encrpytKey = hash;
    f.isInitialised = true;
    f.isReady = true;
    f.savePath = DefaultFilePath(f) + "/" + f.playerID;
    f.currentSaveFileSlot = -1;
}

void SimpleSave::Save(const std::string& key, const std::string& value) {
    const Lock lock = LockState();
    SaveEntry(Fields(lock), key, value);
}

std::string SimpleSave::Load(const std::string& key, const std::string& defaultValue) {
    const Lock lock = LockState();
    auto& data = Fields(lock).data;
    const auto found = Find(data, key);
    return found != data.end() ? found->second : defaultValue;
}

bool SimpleSave::ExistKey(const std::string& key) {
    const Lock lock = LockState();
    auto& data = Fields(lock).data;
    return Find(data, key) != data.end();
}

void SimpleSave::DeleteKey(const std::string& key) {
    const Lock lock = LockState();
    auto& data = Fields(lock).data;
    const auto found = Find(data, key);
    if (found == data.end()) {
        Log::Info("KEY: " + key + " does not exist.");
        return;
    }
    data.erase(found);
    Log::Info("Removed the KEY: " + key);
}

void SimpleSave::SetSaveFileSlot(std::int32_t index) {
    const Lock lock = LockState();
    Fields(lock).currentSaveFileSlot = index;
}

std::string SimpleSave::GetCurrentSavePath() {
    const Lock lock = LockState();
    return CurrentSavePath(Fields(lock));
}

SaveHandle SimpleSave::SaveFile(const std::string& filePath) {
    const Lock lock = LockState();
    return RequestSave(Fields(lock), filePath, CompletionThread::Main);
}

void SimpleSave::LoadFile(const std::string& filePath) {
    const auto path = FileOperationPath(filePath);
    if (!path) return;
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) {
        Log::Error("NO FILE FOUND.");
        return;
    }
    SaveTable loaded;
    try {
        loaded = ReadSaveTable(*path);
    } catch (const std::exception& e) {
        Log::Error("Could not load the save file " + *path + ": " + e.what() + ". The save data in memory is kept.");
        return;
    }
    const Lock lock = LockState();
    auto& data = Fields(lock).data;
    data = std::move(loaded);
    const auto version = Find(data, std::string(SAVE_FILE_VERSION));
    if (version != data.end() && version->second == SAVE_MANAGER_VERSION)
        Log::Info("FILE LOADED");
    else
        Log::Error("SAVE FILE VERSION MISMATCHED. POSSIBLE DATA CORRUPTION.");
}

bool SimpleSave::DeleteFile(const std::string& filePath) {
    const auto path = FileOperationPath(filePath);
    if (!path) return false;
    try {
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
    constexpr auto kZero = std::chrono::local_days{std::chrono::year{1} / std::chrono::January / 1};
    std::string text;
    {
        const Lock lock = LockState();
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
        const Lock lock = LockState();
        SimpleSaveFields& f = Fields(lock);
        const SaveTable pairs = f.remappedKeys;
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
            std::string value = std::move(old->second);
            f.data.erase(old);
            f.data.emplace_back(newKey, std::move(value));
        }
    }
    SaveFile("");
}

void SimpleSave::SetWriteStepHookForTests(platform::WriteStepHook hook) {
    const Lock lock = LockState();
    Fields(lock).writeStepHook = std::move(hook);
}

void SimpleSave::ResetForTests() {
    platform::Tasks::WaitIdle();
    platform::MainThreadQueue::Drain();
    const Lock lock = LockState();
    Fields(lock) = SimpleSaveFields{};
}

}  // namespace save
