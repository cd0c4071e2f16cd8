// Saved progress survives damaged files, text no file can hold, tables too large to write and
// things at the save path that are not files.
#include <sys/stat.h>

#include <regex>

#include "platform/core/regular_file.h"
#include "save/save_file.h"
#include "save_test_support.h"

namespace {

using platform::LogLevel;
using save::SaveTable;
using save::SimpleSave;

// Runs against an initialised store whose default path is SaveFilePath(), so Place puts bytes
// exactly where LoadFile("") looks. Written reads the file back with ReadSaveTable, which shows
// what reached the disk whatever the store holds in memory.
class DamagedSaveTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SimpleSave::Init(std::string(SimpleSave::DEFAULT_PLAYER_ID), SimpleSave::ConfiguredKeyText());
    }
    static std::string Typical() { return ReadText(std::string(SKYSWING_INTEROP_DIR) + "/nrbf/typical.sd"); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // following LoadFile reads the path.
    void Place(const std::string& bytes) const { std::ofstream(SaveFilePath(), std::ios::binary) << bytes; }
    // Files beside the save named as copies of an unreadable one.
    [[nodiscard]] std::vector<std::string> Copies() const {
        // The whole name must match, so the save itself and temporary files are not counted. The
        // last group allows a further number after the two digit groups.
        const std::regex name(R"(00000000\.sd\.unreadable-\d{8}-\d{6}(-\d+)?)");
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path().string());
        return found;
    }
    [[nodiscard]] std::string Written(const std::string& key) const {
        for (const auto& [k, v] : save::ReadSaveTable(SaveFilePath()))
            if (k == key) return v;
        return "<absent>";
    }
    // Gives an empty string when no error was logged, so a search for expected text in it fails
    // rather than passing.
    [[nodiscard]] std::string FirstError() const {
        for (const auto& line : log_.Lines())
            if (line.level == LogLevel::Error) return line.text;
        return {};
    }
};

TEST_F(DamagedSaveTest, ADamagedSaveKeepsItsEntriesBeforeTheDamageAndIsKeptBesideItself) {
    const std::string whole = Typical();
    std::string oneByteChanged = whole;
    oneByteChanged[whole.find("unlocked")] = '\xFF';  // "0004" loses its value; the four before it stay
    // The first variant lacks only its last byte, after the six entries; the second keeps its
    // length but breaks one value in the middle.
    for (const std::string& damaged : {whole.substr(0, whole.size() - 1), oneByteChanged}) {
        SimpleSave::ResetForTests();
        SimpleSave::Init("00000000", SimpleSave::ConfiguredKeyText());
        // The first variant leaves a copy behind, which would upset the count of one expected for
        // the second.
        for (const auto& copy : Copies()) std::filesystem::remove(copy);
        Place(damaged);
        log_.Clear();
        SimpleSave::LoadFile("");
        EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "1520");
        EXPECT_EQ(SimpleSave::Load("CoinCount", "0"), "37");
        // Only the shortened variant is smaller than the original, so size tells the two apart:
        // six entries for the cut file, four for the changed byte.
        const std::size_t expected = damaged.size() < whole.size() ? 6 : 4;
        EXPECT_NE(FirstError().find("Recovered the " + std::to_string(expected) + " entries before the damage"),
                  std::string::npos) << FirstError();
        EXPECT_EQ(SimpleSave::ExistKey("0004"), expected == 6);
        EXPECT_TRUE(Copies().empty()) << "nothing is copied until a write would replace the file";

        SimpleSave::Save("HighScore", "1600");
        // FinishWrites has to come before get(): the result is delivered by a completion that
        // Drain runs on this thread, so waiting on the future first would block for good.
        ASSERT_TRUE([] { auto h = SimpleSave::SaveFile(""); FinishWrites(); return h.get(); }().Ok());
        ASSERT_EQ(Copies().size(), 1u);
        // The copy holds the damaged bytes as they were, not the recovered entries written out
        // again.
        EXPECT_EQ(ReadText(Copies()[0]), damaged);
        EXPECT_TRUE(log_.Contains("The unreadable save file " + SaveFilePath() + " is kept as " + Copies()[0] + "."));
        EXPECT_EQ(Written("HighScore"), "1600");
        EXPECT_EQ(Written("CoinCount"), "37");

        // The file now at the path is the one written above, which reads without error, so this
        // save has no reason to make a second copy.
        SimpleSave::SaveFile("");
        FinishWrites();
        EXPECT_EQ(Copies().size(), 1u) << "a readable file is not copied again";
    }
}

TEST_F(DamagedSaveTest, AFileWithNothingToRecoverIsStillKeptBeforeItIsReplaced) {
    Place("not a save");
    // Set before the load, so the check below can tell a kept table from one replaced by an empty
    // one.
    SimpleSave::Save("HighScore", "42");
    SimpleSave::LoadFile("");
    EXPECT_NE(FirstError().find("The save data in memory is kept."), std::string::npos) << FirstError();
    EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "42");
    SimpleSave::SaveFile("");
    FinishWrites();
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(ReadText(Copies()[0]), "not a save");
    EXPECT_EQ(Written("HighScore"), "42");
}

TEST_F(DamagedSaveTest, TextThatIsNotUtf8NeverEntersTheTable) {
    SimpleSave::Save("HighScore", "100");
    log_.Clear();
    // 0xC3 opens a two-byte sequence that has no second byte here, and 0xFF on the next line
    // occurs nowhere in UTF-8. One call has a bad value and the other a bad key, and both are
    // refused.
    SimpleSave::Save("HighScore", "\xC3");
    SimpleSave::Save("\xFF", "x");
    EXPECT_EQ(SimpleSave::Load("HighScore", ""), "100");
    EXPECT_FALSE(SimpleSave::ExistKey("\xFF"));
    ASSERT_EQ(log_.Lines().size(), 2u);
    // The bad byte appears as the four characters \xC3, so the log line itself stays valid text.
    EXPECT_EQ(log_.Lines()[0].text,
              "Cannot save the KEY: HighScore with VALUE: \\xC3: the text is not UTF-8, so no save file could hold "
              "it. The save data is unchanged.");
    EXPECT_EQ(log_.Lines()[1].level, LogLevel::Error);

    // Had a refused entry entered the table, this write would fail with it, since the whole table
    // goes into one file.
    SimpleSave::Save("CoinCount", "5");
    const auto handle = SimpleSave::SaveFile("");
    FinishWrites();
    EXPECT_TRUE(handle.get().Ok()) << handle.get().error;
    EXPECT_EQ(Written("CoinCount"), "5");
}

TEST_F(DamagedSaveTest, ATableTooLargeForTheReaderIsNotWrittenAndTheOldFileStays) {
    SimpleSave::Save("HighScore", "1");
    SimpleSave::SaveFile("");
    FinishWrites();
    const std::string before = ReadText(SaveFilePath());
    const std::string megabyte(1024 * 1024, 'x');
    // 17 values of 1048576 bytes come to 17825792, above the limit of 16777216 even before keys
    // and framing are counted. The entries stay in memory; only the write is refused.
    for (int k = 0; k < 17; ++k) SimpleSave::Save("Big" + std::to_string(k), megabyte);
    const auto handle = SimpleSave::SaveFile("");
    FinishWrites();
    ASSERT_FALSE(handle.get().Ok());
    EXPECT_NE(handle.get().error.find("more than the 16777216 a save file may hold"), std::string::npos)
        << handle.get().error;
    EXPECT_EQ(ReadText(SaveFilePath()), before);
}

TEST_F(DamagedSaveTest, WhatIsNotAFileAtTheSavePathIsRefusedAtOnce) {
    struct Case {
        const char* what;
        // Captureless lambdas convert to this plain pointer. It returns void because ASSERT_EQ
        // needs that, and a failed assertion leaves only the lambda.
        void (*make)(const std::string&);
    };
    const Case cases[] = {
        {"is a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"is not a regular file", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        // The directory left by the first case would otherwise make mkfifo fail because the name
        // exists.
        std::filesystem::remove_all(SaveFilePath());
        c.make(SaveFilePath());
        SimpleSave::Save("HighScore", "9");
        log_.Clear();
        SimpleSave::LoadFile("");  // a pipe would block here for ever
        EXPECT_EQ(FirstError(), "Could not load the save file " + SaveFilePath() + ": it " + c.what +
                                    ". The save data in memory is kept.");
        EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "9");
        // The reader refuses such a path by itself, so other callers of ReadSaveTable do not
        // depend on a check in LoadFile.
        EXPECT_THROW((void)save::ReadSaveTable(SaveFilePath()), platform::FileReadError);
    }
}

TEST_F(DamagedSaveTest, OnlyAnAbsentFileIsNotFound) {
    std::filesystem::create_symlink("00000000.sd", SaveFilePath());  // a link to itself: the check fails
    SimpleSave::Save("HighScore", "3");
    SimpleSave::LoadFile("");
    // The name exists as a link although it cannot be followed. Treating the failed check as a
    // missing file would hide the problem and let a save replace whatever stands there.
    EXPECT_FALSE(log_.Contains("NO FILE FOUND."));
    EXPECT_NE(FirstError().find("Too many levels of symbolic links"), std::string::npos) << FirstError();
    const auto handle = SimpleSave::SaveFile("");
    FinishWrites();
    EXPECT_FALSE(handle.get().Ok());
    // is_symlink looks at the link without following it, so it works on a loop and shows that the
    // refused save left the link in place.
    EXPECT_TRUE(std::filesystem::is_symlink(SaveFilePath()));
}

}  // namespace
