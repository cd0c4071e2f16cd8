/*
 * Pins down the static SimpleSave store through its key-value table, its save path, its encrypted
 * output and its log lines. The table works with no Init at all, while file operations need Init
 * first. The first Init fixes path and key, and slots alter the file name but not the table. Where
 * a test cares about the log lines of certain calls alone, it clears log_ just before them.
 */
#include "save_test_support.h"

namespace {

using platform::LogLevel;
using platform::LogLine;
using save::SimpleSave;
using save::SimpleSaveTestAccess;

TEST_F(StoreTest, TableOperationsWorkBeforeInitAndLogExactly) {
    EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "0");
    EXPECT_FALSE(SimpleSave::ExistKey("HighScore"));
    SimpleSave::Save("HighScore", "1");
    SimpleSave::Save("HighScore", "2");
    // Keys are case-sensitive, so this adds a second entry, and its deletion below leaves the
    // value 2 of the first.
    SimpleSave::Save("highscore", "3");
    SimpleSave::DeleteKey("Missing");
    SimpleSave::DeleteKey("highscore");
    EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "2");
    EXPECT_FALSE(SimpleSave::ExistKey("highscore"));
    EXPECT_FALSE(SimpleSave::ExistKey("Missing"));
    EXPECT_EQ(log_.Texts(), (std::vector<std::string>{
                                "Added a new KEY: HighScore with VALUE: 1",
                                "Modified the KEY: HighScore with VALUE: 2",
                                "Added a new KEY: highscore with VALUE: 3",
                                "KEY: Missing does not exist.",
                                "Removed the KEY: highscore",
                            }));
}

TEST_F(StoreTest, SlotsChangeOnlyTheFileName) {
    SimpleSave::SetSaveFileSlot(5);
    // Neither the slot 5 set before Init nor the third argument 3 reaches the path below, which
    // has no suffix.
    SimpleSave::Init("00000000", "key", 3);
    EXPECT_EQ(SimpleSaveTestAccess::CurrentSavePath(), InFolder("00000000.sd"));
    SimpleSave::Save("CoinCount", "37");
    SimpleSave::SetSaveFileSlot(2);
    EXPECT_EQ(SimpleSaveTestAccess::CurrentSavePath(), InFolder("00000000_2.sd"));
    SimpleSave::SetSaveFileSlot(-7);
    EXPECT_EQ(SimpleSaveTestAccess::CurrentSavePath(), InFolder("00000000_-7.sd"));
    // Slot -1 stands for no suffix, while -7 above is put into the name as it is.
    SimpleSave::SetSaveFileSlot(-1);
    EXPECT_EQ(SimpleSaveTestAccess::CurrentSavePath(), InFolder("00000000.sd"));
    EXPECT_EQ(SimpleSave::Load("CoinCount", "0"), "37");
}

TEST_F(StoreTest, SecondInitChangesNothing) {
    SimpleSave::Init("00000000", "first-key-12");
    // Comparing two encryptions works because equal text under an unchanged key gives equal
    // output.
    const std::string encrypted = SimpleSaveTestAccess::Encrypt("1520");
    log_.Clear();
    SimpleSave::Init("12345678", "other-key-12");
    EXPECT_EQ(SimpleSaveTestAccess::CurrentSavePath(), InFolder("00000000.sd"));
    EXPECT_EQ(SimpleSaveTestAccess::Encrypt("1520"), encrypted);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(StoreTest, FileOperationsBeforeInitDoNothing) {
    SimpleSave::Save("HighScore", "10");
    log_.Clear();
    const auto handle = SimpleSave::SaveFile("");
    ASSERT_EQ(handle.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(handle.get().Ok());
    // A queued write has to land before the folder is examined, or an empty folder would prove
    // nothing.
    FinishWrites();
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder_));

    SimpleSave::LoadFile("");
    EXPECT_FALSE(SimpleSave::DeleteFile(""));
    const LogLine notInitialised{LogLevel::Error, "SIMPLE SAVE NOT INITIALISED."};
    EXPECT_EQ(log_.Lines(), (std::vector<LogLine>{notInitialised, notInitialised}));
    EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "10");
}

TEST_F(StoreTest, ConfiguredKeyTextComesFromTheBuildUnlessOverridden) {
    unsetenv("SKYSWING_ENCRYPT_KEY");
    EXPECT_EQ(SimpleSave::ConfiguredKeyText(), SimpleSave::DEFAULT_ENCRYPT_KEY);
    setenv("SKYSWING_ENCRYPT_KEY", "Abcdefgh1234", 1);
    EXPECT_EQ(SimpleSave::ConfiguredKeyText(), "Abcdefgh1234");
    setenv("SKYSWING_ENCRYPT_KEY", "short", 1);
    EXPECT_EQ(SimpleSave::ConfiguredKeyText(), SimpleSave::DEFAULT_ENCRYPT_KEY);
    EXPECT_EQ(log_.Lines().at(0).level, LogLevel::Error);
    // The environment belongs to the whole process, so a leftover value would reach later tests.
    unsetenv("SKYSWING_ENCRYPT_KEY");
}

}  // namespace
