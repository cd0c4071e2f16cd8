// A headless session nobody listens to makes no sounds, and plays exactly as one whose sound is
// recorded: the summary is the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app.h"
#include "tests/support/isolated_test.h"

namespace {

nlohmann::json Session(const std::string& dir, const std::vector<std::string>& extra) {
    std::filesystem::create_directories(dir);
    std::vector<std::string> args{"skyswing", "--headless", "--autoplay", "--seconds", "30", "--seed", "4",
                                  "--data-dir", dir, "--summary", dir + "/summary.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    EXPECT_EQ(skyswing::RunApp(static_cast<int>(argv.size()), argv.data()), 0);
    std::ifstream in(dir + "/summary.json");
    nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
    if (!summary.is_discarded()) summary.erase("wall_seconds");
    return summary;
}

TEST(UnheardSounds, ASessionNobodyHearsGivesTheSummaryOfTheSameSessionRecordedToSound) {
    gameplay::ScratchFolder scratch{"unheard-sounds"};
    const nlohmann::json unheard = Session(scratch.Path() + "/unheard", {});
    const nlohmann::json heard = Session(scratch.Path() + "/heard", {"--audio-out", scratch.Path() + "/heard.wav"});
    ASSERT_FALSE(unheard.is_discarded());
    ASSERT_GT(unheard.value("flips", 0), 0) << unheard.dump(2);
    EXPECT_EQ(unheard, heard) << nlohmann::json::diff(heard, unheard).dump();
}

}  // namespace
