/*
 * Folds the lines of the statistics file into one set of totals and turns those totals into a
 * single line or a terminal table. ReadPlayRecord parses each line and picks the adder by event
 * name; an adder checks its numbers before it touches the totals, so a refused line changes
 * nothing but the unreadable count. CarryPlayRecord writes the result as a line AddPlayRecord
 * takes, so a later read continues from it.
 */
#include "stats/play_record.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace skyswing {
namespace {

using nlohmann::json;

// A whole, finite, non-negative number from `params[key]`, or false.
bool Count(const json& params, const char* key, double& out) {
    const auto it = params.find(key);
    if (it == params.end() || !it->is_number()) return false;
    out = it->get<double>();
    // The upper bound also keeps the callers' casts to a 64-bit long in range.
    return std::isfinite(out) && out >= 0 && out < 1e15;
}

bool AddRunSummary(const json& line, PlayRecord& r) {
    const json& params = line.value("params", json::object());
    double score = 0, seconds = 0, kills = 0, coins = 0;
    if (!params.is_object() || !Count(params, "Score", score) || !Count(params, "Seconds Alive", seconds) ||
        !Count(params, "Kills", kills) || !Count(params, "Coins", coins))
        return false;
    ++r.runs;
    r.best = std::max(r.best, static_cast<long>(score));
    r.secondsAlive += seconds;
    r.kills += static_cast<long>(kills);
    r.coins += static_cast<long>(coins);
    // The outfit is optional: a summary without a usable label still counts as a run, so the
    // outfit counts may add up to less than `runs`.
    const json& labels = line.value("labels", json::object());
    if (labels.is_object() && labels.contains("Outfit") && labels["Outfit"].is_string())
        ++r.runsByOutfit[labels["Outfit"].get<std::string>()];
    return true;
}

bool AddPlayRecord(const json& line, PlayRecord& r) {
    const json& params = line.value("params", json::object());
    double runs = 0, best = 0, seconds = 0, kills = 0, coins = 0;
    if (!params.is_object() || !Count(params, "Runs", runs) || !Count(params, "Best", best) ||
        !Count(params, "Seconds Alive", seconds) || !Count(params, "Kills", kills) || !Count(params, "Coins", coins))
        return false;
    // Counts add up but the best is a maximum: 3 runs with best 40 joined by 1 run with best 25
    // give 4 runs, best 40.
    r.runs += static_cast<long>(runs);
    r.best = std::max(r.best, static_cast<long>(best));
    r.secondsAlive += seconds;
    r.kills += static_cast<long>(kills);
    r.coins += static_cast<long>(coins);
    const json& outfits = line.value("outfits", json::object());
    // A count that is negative, fractional or not a number is passed over alone; the rest of the
    // line still counts.
    if (outfits.is_object())
        for (const auto& [label, n] : outfits.items())
            if (n.is_number_unsigned()) r.runsByOutfit[label] += n.get<long>();
    return true;
}

}  // namespace

std::string PlayRecord::FavouriteOutfit() const {
    std::string favourite = "-";
    long most = 0;
    // The map is walked in label order and only a strictly larger count takes over, so of equal
    // counts the label that sorts first wins.
    for (const auto& [label, n] : runsByOutfit)
        if (n > most) most = n, favourite = label;
    return favourite;
}

PlayRecord ReadPlayRecord(const std::vector<std::string>& lines) {
    PlayRecord r;
    for (const std::string& text : lines) {
        // With exceptions off, bad JSON gives a discarded value, which fails the is_object test
        // below instead of ending the whole read.
        const json line = json::parse(text, nullptr, false);
        if (!line.is_object() || !line.contains("event") || !line["event"].is_string()) {
            ++r.unreadableLines;
            continue;
        }
        const std::string event = line["event"].get<std::string>();
        // A line with some other event name adds nothing and is not counted as unreadable.
        if (event == kRunSummaryEvent) {
            if (!AddRunSummary(line, r)) ++r.unreadableLines;
        } else if (event == kPlayRecordEvent) {
            if (!AddPlayRecord(line, r)) ++r.unreadableLines;
        }
    }
    return r;
}

std::string PlayRecordLine(const PlayRecord& r) {
    json line;
    line["event"] = kPlayRecordEvent;
    line["params"] = {{"Runs", r.runs},
                      {"Best", r.best},
                      {"Seconds Alive", r.secondsAlive},
                      {"Kills", r.kills},
                      {"Coins", r.coins}};
    line["outfits"] = r.runsByOutfit;
    // Indent -1 keeps the record on one line. The replace handler swaps invalid UTF-8 in an outfit
    // label for a replacement character, where the default would throw.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<std::string> CarryPlayRecord(const std::vector<std::string>& oldLines) {
    return {PlayRecordLine(ReadPlayRecord(oldLines))};
}

std::string FormatPlayRecord(const PlayRecord& r) {
    // Rounded once before splitting, so the parts agree: 3725.6 s becomes 3726, shown as 1:02:06.
    const long seconds = std::lround(r.secondsAlive);
    char alive[32];
    std::snprintf(alive, sizeof alive, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::string out;
    auto row = [&](const char* name, const std::string& value) {
        char text[160];
        std::snprintf(text, sizeof text, "  %-18s %s\n", name, value.c_str());
        out += text;
    };
    out += "Your record\n";
    row("runs", std::to_string(r.runs));
    row("best score", std::to_string(r.best));
    row("time alive", alive);
    row("drones destroyed", std::to_string(r.kills));
    row("coins collected", std::to_string(r.coins));
    row("favourite outfit", r.FavouriteOutfit());
    return out;
}

}  // namespace skyswing
