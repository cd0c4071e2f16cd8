#pragma once
// Every gameplay test gets its own data folder, an empty save store and a log capture, and
// starts without the single instances a previous test's scene left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "flow/game_manager.h"
#include "flow/game_settings.h"
#include "platform/core/preferences.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "player/player.h"
#include "save/simple_save.h"
#include "shop/currency_manager.h"

namespace gameplay {

inline void ForgetInstances() {
    skyswing::GameManager::Instance = nullptr;
    skyswing::Player::Instance = nullptr;
    skyswing::CurrencyManager::Instance = nullptr;
}

// A scratch folder removed with its object.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = purpose + "_" + test->test_suite_name() + "_" + test->name() + "_" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

class IsolatedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetInstances();
        platform::Log::SetQuiet(true);
        platform::DataFolder::SetOverride(data_.Path());
        ForgetPreferences();
        save::SimpleSave::ResetForTests();
        log_.Clear();
    }
    void TearDown() override {
        DropScene();
        ForgetInstances();
        save::SimpleSave::ResetForTests();
        platform::DataFolder::SetOverride("");
        ForgetPreferences();
    }
    // What a new launch would read again from the data folder.
    static void ForgetPreferences() {
        platform::Preferences::Reload();
        skyswing::GameSettings::Reload();
    }
    // Tests that own a scene let it go here, before the store it writes to is reset.
    virtual void DropScene() {}

    [[nodiscard]] std::string SaveFilePath() const { return data_.Path() + "/00000000.sd"; }
    [[nodiscard]] bool SaveFileExists() const { return std::filesystem::exists(SaveFilePath()); }

    ScratchFolder data_{"data"};
    platform::LogCapture log_;
};

}  // namespace gameplay
