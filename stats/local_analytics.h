#pragma once
// Where the game's statistics go: "analytics.jsonl" in the data folder, and nowhere else.
// The player's switch lives in the preference store ("analytics": "on" or "off"; on unless
// set), so a settings control can flip it while the game runs.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/analytics/json_lines_sink.h"

namespace skyswing {

inline constexpr const char* kAnalyticsPreference = "analytics";
inline constexpr const char* kAnalyticsFile = "analytics.jsonl";

[[nodiscard]] std::string AnalyticsFilePath();  // in the data folder
[[nodiscard]] bool AnalyticsEnabled();
// Stores the switch and applies it at once to the open sink, if any.
void SetAnalyticsEnabled(bool enabled);

// Opens the file sink and installs it as the analytics sink for its lifetime; going, it writes
// what is still queued. One at a time.
class LocalAnalytics {
public:
    LocalAnalytics();
    ~LocalAnalytics();
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    [[nodiscard]] std::uint64_t events() const { return sink_->accepted(); }
    [[nodiscard]] std::uint64_t dropped() const { return sink_->dropped(); }
    void Flush() { sink_->Flush(); }

private:
    friend void SetAnalyticsEnabled(bool enabled);
    std::unique_ptr<platform::JsonLinesSink> sink_;
};

}  // namespace skyswing
