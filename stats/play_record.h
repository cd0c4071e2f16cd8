#pragma once
// The player's record read back from the local statistics file: every "Run Summary" added up,
// together with any "Play Record" line that older, moved-aside files were folded into.
#include <map>
#include <string>
#include <vector>

namespace skyswing {

inline constexpr const char* kRunSummaryEvent = "Run Summary";
inline constexpr const char* kPlayRecordEvent = "Play Record";

struct PlayRecord {
    long runs = 0;
    long best = 0;
    double secondsAlive = 0;
    long kills = 0;
    long coins = 0;
    std::map<std::string, long> runsByOutfit;
    long unreadableLines = 0;

    [[nodiscard]] std::string FavouriteOutfit() const;  // most runs; "-" with none
};

// Lines that are not JSON, not one of the two events, or carry wrong values are counted as
// unreadable and otherwise skipped.
[[nodiscard]] PlayRecord ReadPlayRecord(const std::vector<std::string>& lines);
// The record as one "Play Record" line, read back by ReadPlayRecord.
[[nodiscard]] std::string PlayRecordLine(const PlayRecord& record);
// What a fresh statistics file starts with when the old one is moved aside: its record.
[[nodiscard]] std::vector<std::string> CarryPlayRecord(const std::vector<std::string>& oldLines);
// A short table for a terminal.
[[nodiscard]] std::string FormatPlayRecord(const PlayRecord& record);

}  // namespace skyswing
