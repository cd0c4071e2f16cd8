#pragma once
// The platform log: messages with a level go through SDL's log functions; only those at or
// above the printed level reach the terminal (warnings and errors unless asked for more).
// Tests install a capture, which hears every line whatever its level.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// In rising order of importance.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    // Safe from any thread; the sink is called under a lock.
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    // True when a line at `level` would be printed or captured, so a caller can skip building
    // text that no one hears (every-frame paths).
    [[nodiscard]] static bool Heard(LogLevel level);

    // The lowest level printed (Warning unless set).
    static void SetLevel(LogLevel lowest);
    // "debug", "info", "warning" (or "warn") and "error", in any case; nullopt for anything else.
    [[nodiscard]] static std::optional<LogLevel> ParseLevel(std::string_view name);

    // Replaces SDL output with `sink` (nullptr restores SDL output).
    // Must not be changed while worker threads may be logging.
    static void SetSink(std::function<void(const LogLine&)> sink);
    // Silences debug and info lines on SDL's output (headless runs and tests), keeping any sink.
    // Warnings and errors still reach standard error: a headless run must not hide a broken map
    // or a failed save.
    static void SetQuiet(bool quiet);
};

// Captures every log line while alive; the previous sink comes back when it goes.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<LogLine> Lines() const;
    [[nodiscard]] std::vector<std::string> Texts() const;
    [[nodiscard]] int Count(std::string_view text) const;
    [[nodiscard]] bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    struct State;
    State* state_;
};

}  // namespace platform
