// The real game is deterministic: one seed gives one summary, byte for byte, whether the
// sessions run one after another in one process or in processes of their own; and a fixed
// session gives the summary recorded for it, so a change meant only to be faster changes no result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app.h"
#include "tests/support/isolated_test.h"

namespace {

constexpr const char* kSession = "--headless --autoplay --seconds 60 --seed 11";

// The summary without the wall-clock time, the one field a machine's speed decides.
std::string Deterministic(const std::string& path) {
    std::ifstream in(path);
    nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
    if (summary.is_discarded()) return "unreadable summary at " + path;
    summary.erase("wall_seconds");
    return summary.dump(2);
}

class Determinism : public ::testing::Test {
protected:
    // Each session starts from an empty data folder, as on a fresh machine.
    std::string Fresh(const std::string& name) {
        const std::string dir = scratch_.Path() + "/" + name;
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::string InProcess(const std::string& name, const std::string& seconds = "60") {
        const std::string dir = Fresh(name);
        std::vector<std::string> args{"skyswing", "--headless", "--autoplay", "--seconds", seconds, "--seed", "11",
                                      "--data-dir", dir, "--summary", dir + "/summary.json"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_EQ(skyswing::RunApp(static_cast<int>(argv.size()), argv.data()), 0);
        return Deterministic(dir + "/summary.json");
    }
    std::string InOwnProcess(const std::string& name) {
        const std::string dir = Fresh(name);
        const std::string command = std::string(SKYSWING_BINARY_DIR) + "/skyswing " + kSession + " --data-dir '" + dir +
                                    "' --summary '" + dir + "/summary.json' > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return Deterministic(dir + "/summary.json");
    }
    gameplay::ScratchFolder scratch_{"determinism"};
};

}  // namespace

TEST_F(Determinism, OneSeedGivesOneSummaryAcrossRunsAndProcesses) {
    if (!std::filesystem::exists(std::string(SKYSWING_BINARY_DIR) + "/skyswing")) GTEST_SKIP() << "build skyswing first";
    const std::string first = InProcess("first");
    ASSERT_NE(first.find("\"physics_steps\""), std::string::npos) << first;
    EXPECT_EQ(InProcess("second"), first);
    EXPECT_EQ(InOwnProcess("third"), first);
    EXPECT_EQ(InOwnProcess("fourth"), first);
}

TEST_F(Determinism, AFixedSessionGivesTheSummaryRecordedForIt) {
    const std::string path = std::string(SKYSWING_SOURCE_DIR) + "/tests/data/summaries/seed11_120s.json";
    std::ifstream in(path);
    const nlohmann::json recorded = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(recorded.is_discarded()) << path;
    const nlohmann::json now = nlohmann::json::parse(InProcess("recorded", "120"));
    EXPECT_EQ(now, recorded) << "differences: " << nlohmann::json::diff(recorded, now).dump()
                             << "\nIf gameplay changed on purpose, run scripts/record-summary and commit " << path;
}
