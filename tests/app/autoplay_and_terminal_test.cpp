// The built game, headless: the built-in player keeps off the player's own data folder unless
// one is named, and the terminal shows the trace only when asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary root holding the data home, home and temporary folder the game
// is given, so files written to those default places can be found there.
class BuiltGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Game())) GTEST_SKIP() << "build the skyswing target first";
        root_ = MakeTempFolder("skyswing-autoplay-test");
        ASSERT_FALSE(root_.empty());
        // Made before the game runs because Empty calls fs::is_empty, which throws for a folder
        // that does not exist.
        for (const char* sub : {"xdg", "home", "tmp"}) fs::create_directories(root_ / sub);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when `root_` is still empty.
        if (!root_.empty()) fs::remove_all(root_);
    }
    static std::string Game() { return std::string(SKYSWING_BINARY_DIR) + "/skyswing"; }

    // Runs the game with its own home, data home and temporary folder; returns its exit status.
    int Run(const std::string& flags, const std::string& env = "") const {
        // The inherited SKYSWING variables are removed before the assignments apply, so
        // SKYSWING_LOG=debug passed in `env` still takes effect. The redirections truncate out.txt
        // and err.txt, so Read gives the latest run's output alone.
        const std::string command = "env -u SKYSWING_DATA_DIR -u SKYSWING_LOG XDG_DATA_HOME='" +
                                    (root_ / "xdg").string() + "' HOME='" + (root_ / "home").string() + "' TMPDIR='" +
                                    (root_ / "tmp").string() + "' " + env + " " + Game() + " --headless " + flags +
                                    " > '" + (root_ / "out.txt").string() + "' 2> '" + (root_ / "err.txt").string() +
                                    "'";
        // This is the raw status: on Linux exit code 1 comes back as 256, so compare it with 0
        // only.
        return std::system(command.c_str());
    }
    [[nodiscard]] std::string Read(const std::string& name) const {
        std::ifstream in(root_ / name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    [[nodiscard]] static bool Empty(const fs::path& dir) { return fs::is_empty(dir); }

    fs::path root_;
};

TEST_F(BuiltGame, AutoplayWithNoFolderNamedLeavesThePlayersFolderUntouched) {
    ASSERT_EQ(Run("--autoplay --seconds 40 --seed 1 --summary -"), 0) << Read("err.txt");
    // Standard output must hold one JSON value and nothing else, or parse throws and the test
    // fails.
    const auto summary = nlohmann::json::parse(Read("out.txt"));
    ASSERT_GT(summary["best_score"].get<double>(), 0) << "the session set a best, so it wrote a save";
    EXPECT_TRUE(Empty(root_ / "xdg")) << "the default data folder was written";
    EXPECT_TRUE(Empty(root_ / "home"));
    EXPECT_TRUE(Empty(root_ / "tmp")) << "the scratch folder outlived the session";

    // A folder that is named is the one played on.
    const fs::path given = root_ / "given";
    ASSERT_EQ(Run("--autoplay --seconds 40 --seed 1 --data-dir '" + given.string() + "'"), 0) << Read("err.txt");
    EXPECT_TRUE(fs::exists(given / "00000000.sd"));
    EXPECT_TRUE(Empty(root_ / "xdg"));
}

TEST_F(BuiltGame, TheTraceReachesTheTerminalOnlyWhenAskedFor) {
    const std::string data = " --seconds 6 --autoplay --data-dir '" + (root_ / "data").string() + "'";
    ASSERT_EQ(Run(data), 0);
    EXPECT_EQ(Read("err.txt"), "");
    for (const char* ask : {"--verbose", "SKYSWING_LOG=debug"}) {
        // Each pass starts without the data folder, so files left by the run before cannot change
        // what is printed.
        fs::remove_all(root_ / "data");
        // A leading dash marks a command-line flag; the other entry is an environment assignment
        // and goes in front of the game's path.
        const bool flag = ask[0] == '-';
        ASSERT_EQ(Run(flag ? std::string(ask) + data : data, flag ? "" : ask), 0);
        const std::string printed = Read("err.txt");
        EXPECT_NE(printed.find("NO FILE FOUND."), std::string::npos) << ask;
        EXPECT_NE(printed.find("button down"), std::string::npos) << ask;
    }
}

}  // namespace
