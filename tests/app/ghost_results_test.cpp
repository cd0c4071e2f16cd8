// The ghost changes no result: a session that races the ghost of its seed's best run gives the
// summary the same session gives without one, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/log.h"
#include "tests/support/isolated_test.h"

namespace {

namespace fs = std::filesystem;

class GhostResults : public ::testing::Test {
protected:
    // A 60 s autoplayed session on seed 11 in `folder`; its summary without the wall-clock time.
    std::string Session(const fs::path& folder) {
        fs::create_directories(folder);
        std::vector<std::string> args{"skyswing", "--headless", "--autoplay", "--seconds", "60", "--seed", "11",
                                      "--data-dir", folder.string(), "--summary", (folder / "summary.json").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_EQ(skyswing::RunApp(static_cast<int>(argv.size()), argv.data()), 0);
        std::ifstream in(folder / "summary.json");
        nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
        summary.erase("wall_seconds");
        return summary.dump(2);
    }
    gameplay::ScratchFolder scratch_{"ghost_results"};
};

TEST_F(GhostResults, ASessionRacingAGhostGivesTheSummaryItGivesWithoutOne) {
    const fs::path plain = fs::path(scratch_.Path()) / "plain";
    const std::string without = Session(plain);
    const fs::path ghost = plain / "replays" / "ghost-seed11.skyghost";
    ASSERT_TRUE(fs::exists(ghost));
    // The same fresh start, but with the ghost the first session left.
    const fs::path racing = fs::path(scratch_.Path()) / "racing";
    fs::create_directories(racing / "replays");
    fs::copy_file(ghost, racing / "replays" / ghost.filename());
    platform::LogCapture log;
    EXPECT_EQ(Session(racing), without);
    const auto texts = log.Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Racing the ghost"); }))
        << "the second session raced the ghost";
}

}  // namespace
