/*
 * Checks that preferences survive being read again from disk, and that an unreadable file gives
 * defaults instead of a failure. The fixture points the data folder at a temporary place, and
 * Reload drops what is held in memory, so that a read after it has to come from the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"

using namespace platform;

namespace {

struct PreferencesTest : ::testing::Test {
    // The process id keeps test runs at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("skyswing-prefs-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::remove_all(dir);
        // The override comes before Reload, so that the next read looks in the new folder.
        DataFolder::SetOverride(dir.string());
        Preferences::Reload();
    }
    void TearDown() override {
        DataFolder::SetOverride("");
        Preferences::Reload();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(PreferencesTest, KeepsValuesAcrossReloads) {
    EXPECT_FALSE(Preferences::HasKey("headSkin"));
    EXPECT_EQ(Preferences::GetString("headSkin", "Default"), "Default");
    Preferences::SetString("headSkin", "Gold");
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("headSkin"));
    EXPECT_EQ(Preferences::GetString("headSkin", "Default"), "Gold");
    Preferences::DeleteKey("headSkin");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("headSkin"));
}

TEST_F(PreferencesTest, ABrokenFileReadsAsDefaultsWithAnError) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "preferences.json") << "{ not json";
    LogCapture log;
    // The file was written after SetUp's Reload, so it is this first read that opens it and logs
    // the error.
    EXPECT_EQ(Preferences::GetString("legsSkin", "Default"), "Default");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    Preferences::SetString("legsSkin", "Zolo");  // and a later change repairs the file
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("legsSkin", ""), "Zolo");
}
