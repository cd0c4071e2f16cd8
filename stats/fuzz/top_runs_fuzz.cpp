// libFuzzer target for the top 10 file as the game meets it: the input is the file's text.
// Reading must never crash or throw anything but its own refusal; a table it accepts must keep
// the bounds (ten runs a seed, every run ranked and showable) and write back to itself.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "stats/top_runs.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(data, data + size);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    skyswing::TopRunTable table;
    try {
        table = skyswing::TopRunTable::FromJson(json);
    } catch (const skyswing::TopRunsError&) {
        return 0;
    }
    Require(table.seedCount() <= skyswing::kTopRunSeeds);
    const nlohmann::json written = table.ToJson();
    for (const auto& seed : written["seeds"]) {
        const auto& runs = table.Of(std::stoull(seed["seed"].get<std::string>()));
        Require(!runs.empty() && runs.size() <= skyswing::kTopRunsPerSeed);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            Require(runs[i].score > 0 && skyswing::IsDateText(runs[i].date));
            Require(i == 0 || runs[i - 1].score >= runs[i].score);
        }
    }
    Require(skyswing::TopRunTable::FromJson(written).ToJson() == written);
    return 0;
}
