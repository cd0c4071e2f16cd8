/*
 * Routes analytics events into a JSON-lines file in the data folder. The constructor builds the
 * sink, applies the stored preference and only then installs it; `open` lets a later preference
 * change reach the live sink.
 */
#include "stats/local_analytics.h"

#include "platform/analytics/analytics.h"
#include "platform/core/data_folder.h"
#include "platform/core/preferences.h"
#include "stats/play_record.h"

namespace skyswing {
namespace {
LocalAnalytics* open = nullptr;
}  // namespace

std::string AnalyticsFilePath() { return platform::DataFolder::Path() + "/" + kAnalyticsFile; }

bool AnalyticsEnabled() { return platform::Preferences::GetString(kAnalyticsPreference, "on") != "off"; }

void SetAnalyticsEnabled(bool enabled) {
    platform::Preferences::SetString(kAnalyticsPreference, enabled ? "on" : "off");
    if (open) open->sink_->SetEnabled(enabled);
}

LocalAnalytics::LocalAnalytics() {
    platform::JsonLinesSinkSettings settings;
    settings.path = AnalyticsFilePath();
    settings.carryOver = CarryPlayRecord;
    sink_ = std::make_unique<platform::JsonLinesSink>(std::move(settings));
    sink_->SetEnabled(AnalyticsEnabled());
    platform::Analytics::SetSink([sink = sink_.get()](platform::AnalyticsEvent&& e) { sink->Push(std::move(e)); });
    open = this;
}

LocalAnalytics::~LocalAnalytics() {
    // The installed callback holds a raw pointer to the sink, so it is taken out before `sink_` is
    // destroyed and its remaining events are written.
    platform::Analytics::SetSink({});
    if (open == this) open = nullptr;
}

}  // namespace skyswing
