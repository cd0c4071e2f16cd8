#pragma once
// SimpleSave's static state, shared by its source files only.
#include <mutex>
#include <optional>
#include <string>

#include "save/save_file.h"
#include "save/simple_save.h"

namespace save {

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
    platform::WriteStepHook writeStepHook;
};

struct SimpleSaveState {
    std::mutex mutex;  // guards `fields`; never held across disk access
    SimpleSaveFields fields;
};

SimpleSaveState& SaveState();

}  // namespace save
