/*
 * Drives the command-line save editor through RunSaveTool, which takes its arguments and two
 * streams and returns the exit code. The tests hold it to three codes: 0 for success, 1 for a file
 * or key that cannot be served, and 2 for a command line it does not understand. Results go to the
 * first stream and complaints to the second. Two tests run the built program through the shell
 * instead, one of them because only separate processes can compete for the same file.
 */
#include "app/save_tool.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "save/save_file.h"
#include "save_test_support.h"

namespace {

class SaveToolTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        file_ = InFolder("save.sd");
        // The tests edit a copy, so the shared sample stays as it is for the others.
        std::filesystem::copy_file(std::string(SKYSWING_INTEROP_DIR) + "/nrbf/typical.sd", file_);
    }
    int Run(const std::vector<std::string>& args) {
        // Both streams are emptied first, so the text checked after a call belongs to that call
        // alone.
        out_.str("");
        err_.str("");
        return app::RunSaveTool(args, out_, err_);
    }
    std::string file_;
    std::ostringstream out_, err_;
};

TEST_F(SaveToolTest, DumpsTheMapInFileOrder) {
    ASSERT_EQ(Run({"dump", file_}), 0) << err_.str();
    // The ordered type keeps members in the order they were read and compares them in that order;
    // the plain json type sorts its keys and would hide a wrong order.
    EXPECT_EQ(nlohmann::ordered_json::parse(out_.str()),
              nlohmann::ordered_json::parse(ReadText(std::string(SKYSWING_INTEROP_DIR) + "/nrbf/typical.json")));
}

TEST_F(SaveToolTest, GetsSetsAndDeletesKeys) {
    ASSERT_EQ(Run({"get", file_, "HighScore"}), 0);
    EXPECT_EQ(out_.str(), "1520\n");
    ASSERT_EQ(Run({"set", file_, "HighScore", "2000"}), 0) << err_.str();
    ASSERT_EQ(Run({"set", file_, "0005", "unlocked"}), 0) << err_.str();
    ASSERT_EQ(Run({"delete", file_, "Selected"}), 0) << err_.str();
    // The comparison includes order: a changed key keeps its place and a new one goes to the end.
    // The stamps are untouched too, since the tool edits just the named entry.
    const save::SaveTable expected = {{"HighScore", "2000"}, {"CoinCount", "37"}, {"SAVE_VERSION", "2"},
                                      {"SAVE_DATE_TIME", "12/23/2026 08:45:10"}, {"0004", "unlocked"}, {"0005", "unlocked"}};
    EXPECT_EQ(save::ReadSaveTable(file_), expected);
    EXPECT_FALSE(HasTemporaries(file_));

    // A missing key gives 1, not the 2 of a bad command line, so a script can tell them apart.
    EXPECT_EQ(Run({"get", file_, "Selected"}), 1);
    EXPECT_NE(err_.str().find("has no key \"Selected\""), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"delete", file_, "Selected"}), 1);
}

TEST_F(SaveToolTest, ChecksReadability) {
    EXPECT_EQ(Run({"check", file_}), 0);
    EXPECT_NE(out_.str().find("readable save, 6 entries"), std::string::npos) << out_.str();
    // Cut to its first 300 bytes. The check command reports such a file as unreadable instead of
    // recovering the entries before the cut, as loading in the game store does.
    std::ofstream(InFolder("broken.sd"), std::ios::binary) << ReadText(file_).substr(0, 300);
    EXPECT_EQ(Run({"check", InFolder("broken.sd")}), 1);
    EXPECT_NE(err_.str().find("is not a readable save: the stream ends early"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"check", InFolder("missing.sd")}), 1);
    EXPECT_NE(err_.str().find("No such file or directory"), std::string::npos) << err_.str();
}

TEST_F(SaveToolTest, RefusesBadCommandLinesAndLeavesFilesAlone) {
    const std::string before = ReadText(file_);
    // No command, an unknown one, too few arguments for get and for set, and one too many for
    // dump.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate", file_}, {"get", file_}, {"set", file_, "k"}, {"dump", file_, "extra"}}) {
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err_.str().find("Usage: skyswing-save"), std::string::npos);
    }
    // The command line has the right shape here, so the refusal comes from the text itself and
    // gives 1. The message shows the bad byte in escaped form.
    EXPECT_EQ(Run({"set", file_, "k\xFF", "v"}), 1);
    EXPECT_NE(err_.str().find("the entry \"k\\xFF\" holds text that is not UTF-8"), std::string::npos) << err_.str();
    EXPECT_EQ(ReadText(file_), before);
    // Help is honoured after a command as well, even though dump has no file here, and goes to the
    // normal output.
    for (const std::vector<std::string>& help : std::vector<std::vector<std::string>>{{"--help"}, {"dump", "--help"}}) {
        EXPECT_EQ(Run(help), 0);
        EXPECT_NE(out_.str().find("check FILE"), std::string::npos);
    }
    EXPECT_EQ(Run({"dump", folder_}), 1);
    EXPECT_EQ(err_.str(), "skyswing-save: " + folder_ + " is a directory\n");
}

TEST_F(SaveToolTest, SetCreatesAMissingFile) {
    const std::string created = InFolder("new.sd");
    ASSERT_EQ(Run({"set", created, "HighScore", "10"}), 0) << err_.str();
    // The new file holds exactly the entry given; the tool adds no version or time stamp.
    EXPECT_EQ(save::ReadSaveTable(created), (save::SaveTable{{"HighScore", "10"}}));
    // Unlike set, delete has nothing to do without a file, so it fails and must not leave a new
    // one behind.
    EXPECT_EQ(Run({"delete", InFolder("missing.sd"), "k"}), 1);
    EXPECT_FALSE(std::filesystem::exists(InFolder("missing.sd")));
}

TEST_F(SaveToolTest, TheBuiltToolRuns) {
    const std::string tool = std::string(SKYSWING_BINARY_DIR) + "/skyswing-save";
    // The program is a separate build target, so its absence skips the test instead of failing it.
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build the skyswing-save target first";
    EXPECT_EQ(std::system((tool + " check '" + file_ + "' > /dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool + " check '" + InFolder("missing.sd") + "' 2> /dev/null").c_str()), 0);
}

// Two writers at once each get their true result: both report success and both changes stay.
TEST_F(SaveToolTest, TwoConcurrentSetsBothLand) {
    const std::string tool = std::string(SKYSWING_BINARY_DIR) + "/skyswing-save";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "build the skyswing-save target first";
    for (int round = 0; round < 50; ++round) {
        // The values change with the round, so a leftover cannot pass for a new write: round 3
        // sets A to 3 and B to 1003, where round 2 left 2 and 1002.
        const std::string a = std::to_string(round), b = std::to_string(round + 1000);
        // The shell starts the first set in the background and keeps its process id in p, runs the
        // second and keeps its status in s. It then waits for the first and returns that status if
        // it failed, otherwise s, so 0 means that both succeeded.
        const std::string both = tool + " set '" + file_ + "' A " + a + " & p=$!; " + tool + " set '" + file_ +
                                 "' B " + b + "; s=$?; wait $p && exit $s";
        ASSERT_EQ(std::system(both.c_str()), 0) << "round " << round;
        // If both had read the old table and then replaced the file in turn, one of the two values
        // would still be from the round before.
        const auto table = save::ReadSaveTable(file_);
        const auto value = [&](const std::string& key) {
            for (const auto& [k, v] : table)
                if (k == key) return v;
            return std::string("<absent>");
        };
        ASSERT_EQ(value("A"), a) << "round " << round;
        ASSERT_EQ(value("B"), b) << "round " << round;
    }
    EXPECT_FALSE(HasTemporaries(file_));
}

}  // namespace
