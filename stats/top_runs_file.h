#pragma once
// The file the local top 10 lives in: read once when the game starts, replaced whole (never
// left half written) on the worker thread whenever a run places, so no frame waits for a disk.
#include <memory>
#include <string>

#include "stats/top_runs.h"

namespace skyswing {

inline constexpr const char* kTopRunsFileName = "top10.json";

class TopRunsFile {
public:
    explicit TopRunsFile(std::string path);

    // The table in the file; empty when there is none. A file that cannot be read is logged,
    // read as an empty table and kept aside before the first write replaces it.
    [[nodiscard]] TopRunTable Load();
    // Replaces the file with `table` on the worker thread, after every write queued before it.
    // A failure is logged; the table in memory stays whole.
    void Write(const TopRunTable& table);

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    struct Shared;
    std::string path_;
    std::shared_ptr<Shared> shared_;  // also held by the writes in flight
};

}  // namespace skyswing
