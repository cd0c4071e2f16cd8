/*
 * Reads the statistics file line by line, hands the lines to the record parser and prints the
 * table, followed by notes on damaged lines and on recording being switched off.
 */
#include "app/stats_command.h"

#include <fstream>
#include <string>
#include <vector>

#include "stats/local_analytics.h"
#include "stats/play_record.h"

namespace skyswing {

int PrintPlayRecord(std::ostream& out) {
    const std::string path = AnalyticsFilePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out << "No record yet: play a run first (statistics are kept in " << path << ").\n";
        return 0;
    }
    std::vector<std::string> lines;
    // Blank lines are dropped here, so they never reach the parser or its count of unreadable
    // lines.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(std::move(line));
    const PlayRecord record = ReadPlayRecord(lines);
    out << FormatPlayRecord(record);
    if (record.unreadableLines > 0)
        out << "(" << record.unreadableLines << " damaged lines in " << path << " were skipped)\n";
    if (!AnalyticsEnabled()) out << "Statistics are switched off; runs from now on are not recorded.\n";
    return 0;
}

}  // namespace skyswing
