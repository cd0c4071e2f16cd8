/*
 * Provides the fixtures and the access class that the save tests share. TempFolderTest owns a
 * temporary folder and the file helpers; StoreTest adds the store, pointing the data folder at
 * that folder and resetting the store before and after a test. The store, the data folder override
 * and the task queues are shared by the whole process, so a fixture that overrides SetUp or
 * TearDown has to call the base version as well.
 */
#pragma once
// A fresh store over a private data folder for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/atomic_file.h"
#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "save/simple_save.h"
#include "tests/support/temp_folder.h"

namespace save {

// Reaches the store's private operations.
class SimpleSaveTestAccess {
public:
    static std::string CurrentSavePath() { return SimpleSave::GetCurrentSavePath(); }
    static std::string Encrypt(const std::string& text) { return SimpleSave::Encrypt(text, BlockCipherMode::ECB); }
    static std::string Decrypt(const std::string& text) { return SimpleSave::Decrypt(text, BlockCipherMode::ECB); }
    static void SetWriteStepHook(platform::WriteStepHook hook) { SimpleSave::SetWriteStepHookForTests(std::move(hook)); }
    static void SetWorkerStarter(std::function<void(std::function<void()>)> starter) {
        SimpleSave::SetWorkerStarterForTests(std::move(starter));
    }
};

}  // namespace save

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTempFolder("skyswing-save");
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    [[nodiscard]] std::string InFolder(const std::string& name) const { return folder_ + "/" + name; }
    // Whether a replacement of `path` left a temporary file behind.
    [[nodiscard]] static bool HasTemporaries(const std::string& path) {
        // TemporaryPrefixFor gives a path, but directory entries are compared by name, so only its
        // last part is kept. The path passed in must include its folder, because the parent is
        // what gets listed.
        const std::string prefix = std::filesystem::path(platform::TemporaryPrefixFor(path)).filename().string();
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
        return false;
    }
    // A file that cannot be opened reads as an empty string. Binary mode keeps the bytes exact for
    // comparisons.
    [[nodiscard]] static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string folder_;
};

class StoreTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Needs folder_, so the base SetUp has to run first. The log is cleared last, so a test
        // counts only lines logged after the setup.
        platform::DataFolder::SetOverride(folder_);
        save::SimpleSave::ResetForTests();
        log_.Clear();
    }
    void TearDown() override {
        // Undoes the setup in reverse: the folder is deleted only once the store is reset and the
        // override is gone.
        save::SimpleSave::ResetForTests();
        platform::DataFolder::SetOverride("");
        TempFolderTest::TearDown();
    }
    // Lets every write finish and runs the completions they posted, as the next frame would.
    static void FinishWrites() {
        // The order matters: a write posts its completion while it runs, so draining first would
        // miss it and leave the future pending.
        platform::Tasks::WaitIdle();
        platform::MainThreadQueue::Drain();
    }
    [[nodiscard]] std::string SaveFilePath() const { return InFolder("00000000.sd"); }

    platform::LogCapture log_;
};
