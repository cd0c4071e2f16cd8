#pragma once
// Named custom events with numeric parameters, handed to a sink (a file, a test recorder).
#include <functional>
#include <map>
#include <string>

namespace platform {

using AnalyticsParams = std::map<std::string, double>;

class Analytics {
public:
    static void CustomEvent(const std::string& name, const AnalyticsParams& params);
    static void SetSink(std::function<void(const std::string&, const AnalyticsParams&)> sink);
};

}  // namespace platform
