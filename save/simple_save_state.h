#pragma once
// SimpleSave's static state, shared by its source files only.
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "save/save_file.h"
#include "save/simple_save.h"

namespace save {

// One write to come: the path asked for (empty for the active slot's file, taken when the
// write begins) and its outcome, which every request it serves shares.
struct QueuedWrite {
    std::string path;
    std::promise<SaveResult> done;
    SaveHandle handle = done.get_future().share();
};

struct SimpleSaveFields {
    SaveTable data;                              // in the order the entries were added
    std::optional<std::string> defaultFilePath;  // read from the data folder at first use
    std::string savePath;
    std::string playerID{SimpleSave::DEFAULT_PLAYER_ID};
    bool isInitialised = false;
    bool isReady = false;
    std::int32_t operationQueue = 0;
    BlockCipherMode oldSaveDecryptionMethod = BlockCipherMode::ECB;
    BlockCipherMode newSaveEncryptionMethod = BlockCipherMode::ECB;
    std::string encrpytKey{SimpleSave::DEFAULT_ENCRYPT_KEY};
    SaveTable remappedKeys{{"HighScore", "HighScoreV2"}};
    std::int32_t currentSaveFileSlot = -1;
    // The write a starting worker takes first.
    std::optional<QueuedWrite> startingWrite;
    // Requests counted during the current write, one entry per path; each becomes one more write.
    std::vector<QueuedWrite> queued;
    // Files that held something the load could not read (or could not even look at): their bytes
    // are kept beside them before the first write replaces them.
    std::set<std::string> unreadableFiles;
    bool lastWriteFailed = false;
    bool diskTroubleShown = false;     // the player has been told once this session
    std::optional<std::string> notice;  // for the player, until the game takes it
    platform::WriteStepHook writeStepHook;
    // Starts the save worker; a test may make it fail as a system out of threads would.
    std::function<void(std::function<void()>)> startWorker;
};

struct SimpleSaveState {
    std::mutex mutex;  // guards `fields`; never held across disk access
    SimpleSaveFields fields;
};

SimpleSaveState& SaveState();

// Helpers of the store's source files. `Fields` asks for the lock as proof that it is held.
using StateLock = std::unique_lock<std::mutex>;
[[nodiscard]] StateLock LockState();
[[nodiscard]] SimpleSaveFields& Fields(const StateLock&);
[[nodiscard]] bool IsBlank(const std::string& text);
[[nodiscard]] std::string PathOrCurrent(const SimpleSaveFields& f, const std::string& filePath);
// Save's table change and log line; false (logged, table unchanged) for text that is not UTF-8.
bool SaveEntry(SimpleSaveFields& f, const std::string& key, const std::string& value);
void LogQueueCount(const SimpleSaveFields& f);

// A save request; save_worker.cpp. It takes the caller's lock and lets it go before waking the
// worker, so the worker's first step does not wait for this thread.
SaveHandle RequestSave(StateLock lock, const std::string& filePath);

}  // namespace save
