/*
 * Hands a message to the installed sink if there is one, otherwise to SDL if its level passes the
 * filter. The Log functions meet in Emit, which holds one lock while it chooses and delivers; the
 * same lock guards the sink, the quiet flag and the lowest printed level. LogCapture installs a
 * sink that appends to its own list and puts the former sink back when destroyed, so nested
 * captures must end in reverse order.
 */
#include "platform/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform {
namespace {

// Made on first use, so logging also works while globals elsewhere are still being constructed.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const LogLine&)>& Sink() {
    static std::function<void(const LogLine&)> sink;
    return sink;
}
bool quiet = false;
LogLevel printed = LogLevel::Warning;

SDL_LogPriority PriorityOf(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return SDL_LOG_PRIORITY_DEBUG;
        case LogLevel::Info: return SDL_LOG_PRIORITY_INFO;
        case LogLevel::Warning: return SDL_LOG_PRIORITY_WARN;
        case LogLevel::Error: break;
    }
    return SDL_LOG_PRIORITY_ERROR;
}

// Quiet runs still report errors. Called under the lock.
bool Printed(LogLevel level) { return !(quiet && level < LogLevel::Warning) && level >= printed; }

void Emit(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    // The sink also hears levels that would not be printed. It runs under the lock, which is not
    // recursive, so a sink that logs would block itself.
    if (Sink()) {
        Sink()(LogLine{level, std::string(text)});
        return;
    }
    if (!Printed(level)) return;
    // The choice of what to print is made here; SDL is told to pass everything on.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_VERBOSE);
    // A view need not end in a null character, which "%s" relies on. The fixed format keeps
    // percent signs in the text literal.
    const std::string s(text);
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, PriorityOf(level), "%s", s.c_str());
}

}  // namespace

void Log::Debug(std::string_view text) { Emit(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Emit(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Emit(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Emit(LogLevel::Error, text); }

bool Log::Heard(LogLevel level) {
    std::lock_guard lock(LogMutex());
    return Sink() || Printed(level);
}

void Log::SetLevel(LogLevel lowest) {
    std::lock_guard lock(LogMutex());
    printed = lowest;
}

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
    std::string lower(name);
    // The cast matters because tolower is undefined for the negative values a plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "debug") return LogLevel::Debug;
    if (lower == "info") return LogLevel::Info;
    if (lower == "warning" || lower == "warn") return LogLevel::Warning;
    if (lower == "error") return LogLevel::Error;
    return std::nullopt;
}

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
    // SetSink waits for the log lock, so no line is still being added to the state when it is
    // deleted.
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

// Counts lines whose whole text equals `text`; a match on part of a line does not count.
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
