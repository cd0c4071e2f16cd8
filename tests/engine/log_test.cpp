// What reaches the terminal: warnings and errors unless a lower level is asked for; a capture
// hears every line whatever the printed level.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

using platform::Log;
using platform::LogLevel;

// SDL's own output, as the terminal would get it.
class Printed {
public:
    // Takes over SDL's output for as long as the object lives, keeping the function and user data
    // that were there so the destructor can hand them back.
    Printed() {
        SDL_LogGetOutputFunction(&previous_, &previousData_);
        // SDL takes a plain function pointer, so the lambda captures nothing and gets the object
        // through the user data; a Printed must therefore not move while it is installed.
        SDL_LogSetOutputFunction(
            [](void* self, int, SDL_LogPriority, const char* message) {
                static_cast<Printed*>(self)->lines.emplace_back(message);
            },
            this);
        Log::SetQuiet(false);
    }
    // The output function goes back to what it was, but the level and quiet are set to fixed
    // values, not to those found on entry.
    ~Printed() {
        SDL_LogSetOutputFunction(previous_, previousData_);
        Log::SetLevel(LogLevel::Warning);
        Log::SetQuiet(true);
    }
    std::vector<std::string> lines;

private:
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};

void OneOfEach() {
    Log::Debug("button down");
    Log::Info("NO FILE FOUND.");
    Log::Warning("a warning");
    Log::Error("an error");
}

TEST(Log, PrintsWarningsAndErrorsByDefaultAndEverythingWhenAsked) {
    Printed printed;
    Log::SetLevel(LogLevel::Warning);
    OneOfEach();
    EXPECT_EQ(printed.lines, (std::vector<std::string>{"a warning", "an error"}));
    // Lines pile up, so without this the second check would see the first two messages as well.
    printed.lines.clear();
    Log::SetLevel(LogLevel::Debug);
    OneOfEach();
    EXPECT_EQ(printed.lines, (std::vector<std::string>{"button down", "NO FILE FOUND.", "a warning", "an error"}));
}

TEST(Log, ACaptureHearsEveryLevelWithItsLevel) {
    // With the printed level at its strictest here, the three lower lines can reach the capture
    // only by a path that ignores that level.
    Log::SetLevel(LogLevel::Error);
    platform::LogCapture capture;
    OneOfEach();
    EXPECT_EQ(capture.Lines(), (std::vector<platform::LogLine>{{LogLevel::Debug, "button down"},
                                                               {LogLevel::Info, "NO FILE FOUND."},
                                                               {LogLevel::Warning, "a warning"},
                                                               {LogLevel::Error, "an error"}}));
    // The level is shared by the tests in the process and there is no Printed here to reset it.
    Log::SetLevel(LogLevel::Warning);
}

TEST(Log, LevelNames) {
    struct Case {
        const char* name;
        std::optional<LogLevel> level;
    } cases[] = {{"debug", LogLevel::Debug}, {"INFO", LogLevel::Info}, {"warn", LogLevel::Warning},
                 {"Warning", LogLevel::Warning}, {"error", LogLevel::Error}, {"", std::nullopt},
                 {"verbose", std::nullopt}, {"debug ", std::nullopt}};
    // Case does not matter and "warn" is a second spelling of Warning, but blanks are not trimmed:
    // "debug " gives no level.
    for (const Case& c : cases) EXPECT_EQ(Log::ParseLevel(c.name), c.level) << c.name;
}

}  // namespace
