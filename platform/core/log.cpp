#include "platform/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const LogLine&)>& Sink() {
    static std::function<void(const LogLine&)> sink;
    return sink;
}
bool quiet = false;

void Emit(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (Sink()) {
        Sink()(LogLine{level, std::string(text)});
        return;
    }
    if (quiet && level != LogLevel::Error) return;
    const std::string s(text);
    if (level == LogLevel::Error)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", s.c_str());
    else
        SDL_Log("%s", s.c_str());
}

}  // namespace

void Log::Info(std::string_view text) { Emit(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Emit(LogLevel::Error, text); }

void Log::SetSink(std::function<void(const LogLine&)> sink) {
    std::lock_guard lock(LogMutex());
    Sink() = std::move(sink);
}

void Log::SetQuiet(bool q) {
    std::lock_guard lock(LogMutex());
    quiet = q;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    std::function<void(const LogLine&)> previous;
};

LogCapture::LogCapture() : state_(new State) {
    {
        std::lock_guard lock(LogMutex());
        state_->previous = Sink();
    }
    State* s = state_;
    Log::SetSink([s](const LogLine& line) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(state_->previous));
    delete state_;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : Lines()) out.push_back(l.text);
    return out;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(std::count_if(state_->lines.begin(), state_->lines.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace platform
