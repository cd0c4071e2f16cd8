#pragma once
// The game's one persistent store of progress: a process-wide table of text keys and text
// values (the save table), written to one save file in the data folder by a save worker.
//
// Threads: the game calls everything from the main thread. The save worker shares the table,
// `isReady` and `operationQueue`; they are guarded inside, a write serialises a consistent
// snapshot, at most one write is in flight, and only LoadFile and DeleteFile touch the disk on
// the calling thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/atomic_file.h"
#include "skyswing_build_config.h"  // SKYSWING_ENCRYPT_KEY, generated from the build setting

namespace save {

enum class BlockCipherMode { ECB };

// How a save request was served; `error` is empty unless its write failed.
struct SaveResult {
    std::string error;
    [[nodiscard]] bool Ok() const { return error.empty(); }
};
using SaveHandle = std::shared_future<SaveResult>;

class SimpleSave {
public:
    static constexpr std::string_view FILE_EXTENSION = ".sd";
    static constexpr std::string_view DEFAULT_PLAYER_ID = "00000000";
    static constexpr std::string_view SAVE_MANAGER_VERSION = "2";
    static constexpr std::string_view SAVE_FILE_VERSION = "SAVE_VERSION";
    static constexpr std::string_view SAVE_FILE_DATE_TIME = "SAVE_DATE_TIME";
    static constexpr bool USE_ENCRYPTION = false;
    static constexpr std::string_view DEFAULT_ENCRYPT_KEY = SKYSWING_ENCRYPT_KEY;
    // Suffix of the integrity-recovery copy, which is never made while USE_INTEGRITY_RECOVERY is off.
    static constexpr std::string_view TEMP_FILE_EXTENSION = ".tmp";
    static constexpr bool USE_INTEGRITY_RECOVERY = false;

    SimpleSave() = delete;

    // Makes the file operations usable. Only the first call counts; `slot` is accepted and not
    // applied: the active slot is -1 afterwards.
    static void Init(const std::string& id, const std::string& hash, std::int32_t slot = -1);

    // Table operations; they work before Init as well and never touch the file.
    static void Save(const std::string& key, const std::string& value);
    [[nodiscard]] static std::string Load(const std::string& key, const std::string& defaultValue);
    [[nodiscard]] static bool ExistKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Every index is accepted; -1 means no slot. The table stays as it is.
    static void SetSaveFileSlot(std::int32_t index);

    // Table operations refuse (logging why) keys and values that are not UTF-8, which no save
    // file could hold.
    //
    // A save request; an empty or white-space path means the active slot's file. Never waits on
    // the disk. The handle completes at once when the request is dropped (before Init) or the
    // worker cannot start; otherwise, in a later frame (posted to the main-thread queue), with
    // the result of the write that carries the request's data: its own, or for a request counted
    // during a write, the one more write to its path that follows.
    static SaveHandle SaveFile(const std::string& filePath);
    // Replaces the table with the file's content; on the calling thread. Only a file that is
    // really absent is "NO FILE FOUND.". From a damaged file, the entries read whole before the
    // damage are loaded; a file that could not be read is kept beside itself (NAME.unreadable-
    // YYYYMMDD-HHMMSS, UTC) before the first write replaces it, and not replaced if it cannot be.
    static void LoadFile(const std::string& filePath);
    // True if a file was deleted; the table is never touched.
    static bool DeleteFile(const std::string& filePath);
    // Local time of the last write, from the table; the zero date-time (0001-01-01 00:00:00) if none.
    [[nodiscard]] static std::chrono::local_seconds GetSaveDateTime();

    // A short line for the player about saving (the disk full or read-only, once a session; and
    // when saving works again), or nothing. Taking it clears it.
    [[nodiscard]] static std::optional<std::string> TakeNotice();

    // Renames keys by the remapping table, then makes a save request. Stops at the first old key
    // that is absent or whose new key already exists, logging why; that stop makes no request.
    static void UpdateEntryKeys();

    // The entry cipher's key text to pass to Init: the SKYSWING_ENCRYPT_KEY environment variable
    // when it holds 12 printable ASCII characters, else the build's configured text.
    [[nodiscard]] static std::string ConfiguredKeyText();

    // Tests only: waits for the save worker, runs the completions it posted and restores the
    // static initial state (the data folder is read again at the next use). Never call in the game.
    static void ResetForTests();
    // Tests and benchmarks only: replaces how the save worker is started (empty: the usual way).
    static void SetWorkerStarterForTests(std::function<void(std::function<void()>)> starter);

private:
    friend class SimpleSaveTestAccess;

    static std::string GetCurrentSavePath();
    static std::string Encrypt(const std::string& rawValue, BlockCipherMode method);
    static std::string Decrypt(const std::string& encrpytedValue, BlockCipherMode method);
    // Tests only: lets a test fail or hold the save worker's file steps.
    static void SetWriteStepHookForTests(platform::WriteStepHook hook);
};

}  // namespace save
