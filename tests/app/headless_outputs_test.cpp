// The built game, headless: outputs that cannot be written fail the run with the reason, and
// errors reach standard error.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

struct Outcome {
    // Holds what std::system returns, which on Linux is a wait status rather than a plain exit
    // code. The tests compare it with 0 alone.
    int status = -1;
    std::string stderrText;
};

class HeadlessOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp here, so folder_ stays empty; TearDown still runs and must
        // not remove anything then.
        if (!std::filesystem::exists(Game())) GTEST_SKIP() << "build the skyswing target first";
        folder_ = MakeTempFolder("skyswing-out");
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    static std::string Game() { return std::string(SKYSWING_BINARY_DIR) + "/skyswing"; }

    // The caller's flags follow the default --seconds 0.5, so a test can pass its own --seconds
    // after it. They go to the shell unquoted, so a path inside them needs its own quotes.
    Outcome Run(const std::string& flags, const std::string& standardOutput = "/dev/null") const {
        const std::string errors = folder_ + "/stderr.txt";
        // folder_ serves as the data folder as well as the place for stderr.txt, so a file a test
        // puts there beforehand is what the game finds at its start.
        const std::string command = Game() + " --headless --seconds 0.5 --data-dir '" + folder_ + "' " + flags +
                                    " > " + standardOutput + " 2> '" + errors + "'";
        Outcome outcome;
        outcome.status = std::system(command.c_str());
        std::ifstream in(errors);
        outcome.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return outcome;
    }
    std::string folder_;
};

TEST_F(HeadlessOutputs, AnOutputThatCannotBeWrittenFailsTheRunWithTheReason) {
    // A plain file used as a folder: opening any path beneath it fails with "Not a directory".
    std::ofstream(folder_ + "/a-file") << "x";
    struct Case {
        std::string flags;
        std::string standardOutput;
        std::string reason;
    };
    // /dev/full can be opened but refuses every write, so these rows reach the error at writing,
    // not at opening. The second row sends standard output there, because "--summary -" prints the
    // summary to it.
    const std::array<Case, 4> cases = {{
        {"--summary /dev/full", "/dev/null", "No space left on device"},
        {"--summary -", "/dev/full", "No space left on device"},
        {"--screenshot /dev/full", "/dev/null", "No space left on device"},
        {"--summary '" + folder_ + "/a-file/summary.json'", "/dev/null", "Not a directory"},
    }};
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.flags, c.standardOutput);
        EXPECT_NE(outcome.status, 0) << c.flags;
        EXPECT_NE(outcome.stderrText.find(c.reason), std::string::npos) << c.flags << ": " << outcome.stderrText;
    }
}

TEST_F(HeadlessOutputs, WarningsAndErrorsReachStandardError) {
    std::ofstream(folder_ + "/00000000.sd") << "not a save";
    const Outcome outcome = Run("--autoplay --seconds 60");  // long enough for a run to end and save
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.stderrText.find("Could not load the save file"), std::string::npos) << outcome.stderrText;
    // The check stops at the hyphen, leaving the end of the kept file's name open.
    EXPECT_NE(outcome.stderrText.find("is kept as " + folder_ + "/00000000.sd.unreadable-"), std::string::npos)
        << outcome.stderrText;
    EXPECT_EQ(outcome.stderrText.find("FILE SAVED"), std::string::npos) << "plain messages stay quiet";
}

}  // namespace
