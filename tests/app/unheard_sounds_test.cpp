// A headless session nobody listens to makes no sounds, and one nobody watches works out no
// looks; each plays exactly as the same session recorded to sound or kept as a picture: the
// summary is the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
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

TEST(UnheardSounds, ASessionNobodyHearsOrSeesGivesTheSummaryOfTheSameSessionRecordedToSoundOrAPicture) {
    gameplay::ScratchFolder scratch{"unheard-sounds"};
    const nlohmann::json alone = Session(scratch.Path() + "/alone", {});
    ASSERT_FALSE(alone.is_discarded());
    ASSERT_GT(alone.value("flips", 0), 0) << alone.dump(2);
    ASSERT_GT(alone.value("coins_banked", 0), 0) << alone.dump(2);
    for (const auto& [name, flag, file] : {std::tuple{"heard", "--audio-out", "heard.wav"},
                                           std::tuple{"seen", "--screenshot", "seen.png"}}) {
        const nlohmann::json kept = Session(scratch.Path() + "/" + name, {flag, scratch.Path() + "/" + file});
        EXPECT_EQ(alone, kept) << name << ": " << nlohmann::json::diff(kept, alone).dump();
    }
}

}  // namespace
