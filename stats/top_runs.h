#pragma once
// The local top 10: the best finished runs of each seed, each with the day it was played and
// the game speed it was played at, as kept in the data folder's "top10.json".
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace skyswing {

inline constexpr std::size_t kTopRunsPerSeed = 10;
// Seeds kept at most; past it, the seed entered least recently goes.
inline constexpr std::size_t kTopRunSeeds = 500;

struct TopRun {
    std::uint64_t seed = 0;
    int score = 0;
    std::string date;  // "YYYY-MM-DD"
    int speed = 100;   // the game speed it was played at, in percent
    bool operator==(const TopRun&) const = default;
};

// How a run's speed shows beside it: "85%" for a reduced speed, nothing at full speed.
[[nodiscard]] std::string SpeedMark(int speed);
// Whether `date` reads as "YYYY-MM-DD".
[[nodiscard]] bool IsDateText(const std::string& date);

struct TopRunsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TopRunTable {
public:
    // Ranks a finished run among its seed's; a run without points, or with a date or speed
    // that cannot be shown, is no run to rank. Returns whether it made the seed's 10.
    bool Enter(const TopRun& run);
    // The seed's best runs, highest first; of equal scores the earlier run stays ahead.
    [[nodiscard]] const std::vector<TopRun>& Of(std::uint64_t seed) const;
    [[nodiscard]] std::size_t seedCount() const { return seeds_.size(); }

    [[nodiscard]] nlohmann::json ToJson() const;
    // Throws TopRunsError saying what is wrong with anything that is not a whole table.
    [[nodiscard]] static TopRunTable FromJson(const nlohmann::json& json);

private:
    // Least recently entered first.
    std::vector<std::pair<std::uint64_t, std::vector<TopRun>>> seeds_;
};

}  // namespace skyswing
