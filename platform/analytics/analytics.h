#pragma once
// Named custom events with numeric parameters (and, for the game's own records, text labels),
// handed to one installed sink: the local file, a test recorder, or nothing.
#include <functional>
#include <map>
#include <string>

namespace platform {

using AnalyticsParams = std::map<std::string, double>;
using AnalyticsLabels = std::map<std::string, std::string>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
    AnalyticsLabels labels;
    // A record is kept one by one; other events may be folded into the latest of their name
    // when they come faster than a sink writes.
    bool record = false;
};

class Analytics {
public:
    using Sink = std::function<void(AnalyticsEvent&&)>;
    // Main thread. Without a sink the event goes nowhere. The sink must not block.
    static void CustomEvent(std::string name, AnalyticsParams params);
    static void Record(std::string name, AnalyticsParams params, AnalyticsLabels labels);
    // Replaces the sink (empty removes it). Main thread, not from inside a sink call.
    static void SetSink(Sink sink);
};

}  // namespace platform
