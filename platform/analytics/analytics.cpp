/*
 * Wraps each named event, marked as a record or not, and hands it to the one installed sink, or
 * drops it when none is set.
 */
#include "platform/analytics/analytics.h"

namespace platform {
namespace {
// Built on first use, so callers need no initialization order.
Analytics::Sink& Installed() {
    static Analytics::Sink sink;
    return sink;
}
}  // namespace

void Analytics::CustomEvent(std::string name, AnalyticsParams params) {
    if (Installed()) Installed()({std::move(name), std::move(params), {}, false});
}

void Analytics::Record(std::string name, AnalyticsParams params, AnalyticsLabels labels) {
    if (Installed()) Installed()({std::move(name), std::move(params), std::move(labels), true});
}

void Analytics::SetSink(Sink sink) { Installed() = std::move(sink); }

}  // namespace platform
