/*
 * Ranks runs under their seed and converts the table to and from JSON. Enter is the one way in: it
 * checks a run, places it, trims the list and moves the seed to the back of `seeds_`, whose front
 * is dropped when there are too many. FromJson passes each run through Enter, so a loaded table
 * keeps the same limits. ToJson writes in stored order, which lets reading restore both the seeds'
 * recency and the order of equal scores.
 */
#include "stats/top_runs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace skyswing {
namespace {

constexpr int kFormat = 1;

bool ShowableSpeed(int speed) { return speed >= 1 && speed <= 100; }

std::uint64_t SeedFromText(const std::string& text) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, seed);
    // from_chars takes no sign or leading space for an unsigned value and reports overflow; `at !=
    // end` refuses trailing text such as "12x".
    if (text.empty() || ec != std::errc() || at != end) throw TopRunsError("a seed \"" + text + "\" is no whole number");
    return seed;
}

const nlohmann::json& Field(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) throw TopRunsError(std::string("an entry has no \"") + name + "\"");
    return *it;
}

[[noreturn]] void WrongKind(const char* name) {
    throw TopRunsError(std::string("an entry's \"") + name + "\" is of the wrong kind");
}

int IntField(const nlohmann::json& object, const char* name) {
    const auto& v = Field(object, name);
    // Unsigned values are compared as unsigned first: read as int64, 18446744073709551615 would
    // turn into -1 and pass. Parsed non-negative integers arrive here, while the ints ToJson
    // stores are signed and take the next branch. A float such as 3.0 is refused by both.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= INT_MAX) return static_cast<int>(v.get<std::uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= INT_MIN &&
        v.get<std::int64_t>() <= INT_MAX)
        return static_cast<int>(v.get<std::int64_t>());
    WrongKind(name);
}

std::string TextField(const nlohmann::json& object, const char* name) {
    const auto& v = Field(object, name);
    if (!v.is_string()) WrongKind(name);
    return v.get<std::string>();
}

const nlohmann::json& ListField(const nlohmann::json& object, const char* name, std::size_t most) {
    const auto& v = Field(object, name);
    if (!v.is_array() || v.size() > most)
        throw TopRunsError(std::string("\"") + name + "\" is no list of at most " + std::to_string(most));
    return v;
}

}  // namespace

std::string SpeedMark(int speed) { return speed < 100 ? std::to_string(speed) + "%" : ""; }

bool IsDateText(const std::string& date) {
    // The length is checked first so the fixed indexes stay in range. Only the shape is tested:
    // "2024-99-99" passes.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(date[i]))) return false;
    return true;
}

bool TopRunTable::Enter(const TopRun& run) {
    // Refused before anything moves, so such a run leaves both the ranking and the seeds' recency
    // as they were.
    if (run.score <= 0 || !IsDateText(run.date) || !ShowableSpeed(run.speed)) return false;
    auto it = std::find_if(seeds_.begin(), seeds_.end(), [&](const auto& s) { return s.first == run.seed; });
    std::pair<std::uint64_t, std::vector<TopRun>> entry{run.seed, {}};
    if (it != seeds_.end()) {
        // Taken out here and pushed to the back below, which makes the seed the most recent even
        // if this run does not place.
        entry = std::move(*it);
        seeds_.erase(it);
    }
    auto& runs = entry.second;
    // After every run of the same score: the earlier one keeps its place.
    const auto at = std::upper_bound(runs.begin(), runs.end(), run.score,
                                     [](int score, const TopRun& r) { return score > r.score; });
    // With scores 90, 70, 70, 50 a new 70 lands at index 3. In a full list, a run that ties the
    // tenth lands at index 10 and is not placed.
    const bool placed = at - runs.begin() < static_cast<std::ptrdiff_t>(kTopRunsPerSeed);
    if (placed) runs.insert(at, run);
    if (runs.size() > kTopRunsPerSeed) runs.resize(kTopRunsPerSeed);
    if (!runs.empty()) seeds_.push_back(std::move(entry));
    // One seed at most was added, so one removal is enough, and the seed just entered is at the
    // back, out of reach.
    if (seeds_.size() > kTopRunSeeds) seeds_.erase(seeds_.begin());
    return placed;
}

const std::vector<TopRun>& TopRunTable::Of(std::uint64_t seed) const {
    static const std::vector<TopRun> none;
    // The reference returned points into `seeds_`; a later Enter can move or drop that list, so
    // copy it to keep it longer.
    for (const auto& [s, runs] : seeds_)
        if (s == seed) return runs;
    return none;
}

nlohmann::json TopRunTable::ToJson() const {
    nlohmann::json seeds = nlohmann::json::array();
    for (const auto& [seed, runs] : seeds_) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& r : runs) list.push_back({{"score", r.score}, {"date", r.date}, {"speed", r.speed}});
        // As text: a 64-bit seed is more than many JSON readers keep whole as a number.
        seeds.push_back({{"seed", std::to_string(seed)}, {"runs", std::move(list)}});
    }
    return {{"format", kFormat}, {"seeds", std::move(seeds)}};
}

TopRunTable TopRunTable::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw TopRunsError("it is not a JSON object");
    if (const int format = IntField(json, "format"); format != kFormat)
        throw TopRunsError("it is of format " + std::to_string(format) + "; this game reads format " +
                           std::to_string(kFormat));
    TopRunTable table;
    for (const auto& s : ListField(json, "seeds", kTopRunSeeds)) {
        if (!s.is_object()) throw TopRunsError("a seed's entry is not an object");
        const std::uint64_t seed = SeedFromText(TextField(s, "seed"));
        for (const auto& r : ListField(s, "runs", kTopRunsPerSeed)) {
            if (!r.is_object()) throw TopRunsError("a run is not an object");
            const TopRun run{seed, IntField(r, "score"), TextField(r, "date"), IntField(r, "speed")};
            // Besides a bad score, date or speed, this refuses a run that falls outside the ten,
            // which can happen when the file lists one seed twice.
            if (!table.Enter(run)) throw TopRunsError("a run of seed " + std::to_string(seed) + " cannot be ranked");
        }
    }
    return table;
}

}  // namespace skyswing
