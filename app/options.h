#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skyswing {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool shopDemo = false;  // a scripted shop visit; implies autoplay
    double seconds = 0;  // 0: until quit (windowed) ; required > 0 when headless
    std::uint64_t seed = 1;
    bool seedGiven = false;
    bool daily = false;  // the seed is the day's
    std::string dataDir;
    std::string summaryPath;     // "-" for standard output
    std::string screenshotPath;  // PNG of the last frame
    std::string recordPath;      // the session's recording, besides the data folder's replays/
    std::string replayPath;      // a recording to play back instead of playing
    std::string audioOutPath;    // WAV of the mixed sound (headless), with one file per stem beside it
    int width = 1280, height = 720;  // the window's size, and the screenshot's
    bool checkSections = false;      // play every section template at every speed band and quit
    int checkTries = 20;             // tries per template and band
    bool help = false;
    bool stats = false;  // print the player's record and quit
    bool verbose = false;  // print every log line, the debug trace included
    bool version = false;
};

// Parses argv. On a bad flag or value returns nullopt and sets `error`.
// "WxH" with both sides within [kMinSide, kMaxSide] pixels.
inline constexpr int kMinSide = 160, kMaxSide = 8192;
bool ParseSize(std::string_view text, int& width, int& height);

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace skyswing
