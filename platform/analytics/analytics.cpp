#include "platform/analytics/analytics.h"

namespace platform {
namespace {
std::function<void(const std::string&, const AnalyticsParams&)>& Sink() {
    static std::function<void(const std::string&, const AnalyticsParams&)> sink;
    return sink;
}
}  // namespace

void Analytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    if (Sink()) Sink()(name, params);
}

void Analytics::SetSink(std::function<void(const std::string&, const AnalyticsParams&)> sink) { Sink() = std::move(sink); }

}  // namespace platform
