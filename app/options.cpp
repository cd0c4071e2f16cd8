/*
 * Turns the command line into an Options value or a message saying what is wrong with it.
 * ParseOptions walks the arguments once, storing flags and handing numbers and sizes to small
 * parsers that accept a text only if all of it is a value in range. Rules about options that
 * exclude or need each other are checked after the walk, so the order in which they were typed
 * does not matter. The first error ends the parse, and the options read so far are dropped.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace skyswing {
namespace {

constexpr double kMaxSeconds = 1e6;  // eleven days of game time; keeps a typo from running for ever

// from_chars stops at the first character it can't use, so the end is compared too: "5s" reads as
// 5 but is refused. It also accepts "inf" and "nan", which the finite test turns away. A refused
// text may still have changed out.
bool ParseDouble(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Reading into an unsigned type refuses a minus sign, and a number one above the largest seed
// fails as out of range instead of wrapping to 0.
bool ParseSeed(std::string_view s, std::uint64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Both limits are allowed values, and they default to those of a window side. The number is read
// into a local first, so out keeps its old value when the text is refused.
bool ParseBoundedInt(std::string_view s, int& out, int lo = kMinSide, int hi = kMaxSide) {
    if (s.empty()) return false;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

// Splits at the first x of either case: "1280x720" gives "1280" and "720", while "1280x720x2"
// leaves "720x2" for the height and fails. Width and height are written only when both sides are
// good, so a caller's defaults survive a bad text.
bool ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!ParseBoundedInt(text.substr(0, x), w) || !ParseBoundedInt(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

// The limits and defaults in this text are typed by hand. A change to kMaxSeconds, to the range of
// tries or to a default in Options has to be made here as well.
const char* Usage() {
    return "Usage: skyswing [options]\n"
           "  --headless          run without a window, as fast as possible\n"
           "  --seconds N         game seconds to run, above 0 and at most 1000000 (required with\n"
           "                      --headless)\n"
           "  --seed S            seed for the level and effects, a whole number from 0 to\n"
           "                      18446744073709551615 (default 1)\n"
           "  --autoplay          the built-in player plays\n"
           "  --shop-demo         the built-in player plays, buys a body outfit with the coins of its\n"
           "                      runs at a game over, through the shop's controls, and runs on in it\n"
           "  --data-dir DIR      folder for the save file and preferences\n"
           "  --summary FILE      write a JSON summary of the session (- for standard output)\n"
           "  --screenshot FILE   write the last frame as a PNG (with --headless)\n"
           "  --daily             play the day's course: one seed per date, the same for everyone\n"
           "  --record FILE       also write the session's recording to FILE (sessions are kept in replays/)\n"
           "  --replay FILE       play a recording back (with --headless --summary -, its session's summary)\n"
           "  --size WxH          the window's size and the screenshot's (default 1280x720)\n"
           "  --check-sections    drop the built-in player into every section at the entry speeds of\n"
           "                      the three speed bands, print the share crossed, and quit\n"
           "  --tries N           tries per section and band for --check-sections (1 to 1000, default 20)\n"
           "  --audio-out FILE    with --headless: write the mixed sound as a 48 kHz stereo WAV, and\n"
           "                      the music and effects apart as FILE.music.wav and FILE.sfx.wav\n"
           "  --stats             print your record (runs, best, time alive, ...) and quit\n"
           "  --verbose           print every log line (SKYSWING_LOG=debug|info|warning|error picks a level)\n"
           "  --version           print the version and quit\n"
           "  --help              show this text\n"
           "Controls: hold Space, the mouse button or a finger to aim and swing, release to let go,\n"
           "tap in the air to flip. Enter starts and restarts, Escape pauses, F11 fullscreen, F3 debug view.\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // Starts at 1 because the first entry is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the value whatever it looks like, and moves the loop past it.
        // In "--seed --daily" the second word is therefore read as the seed and refused, not seen
        // as a flag.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // New and empty for each argument, so the check for empty values at the end of the loop
        // never sees the value of an earlier option.
        std::string_view v;
        if (arg == "--headless") o.headless = true;
        else if (arg == "--autoplay") o.autoplay = true;
        else if (arg == "--shop-demo") o.shopDemo = o.autoplay = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--stats") o.stats = true;
        else if (arg == "--verbose") o.verbose = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--seconds") {
            if (!value(v)) return std::nullopt;
            // Zero is refused because Options uses 0 seconds for no limit given.
            if (!ParseDouble(v, o.seconds) || o.seconds <= 0 || o.seconds > kMaxSeconds) {
                error = "--seconds takes a number above 0 and at most 1000000, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--daily") {
            o.daily = true;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            // Kept apart from the seed itself, since "--seed 1" leaves the same number as the
            // default and the clash with --daily could not be seen from it.
            o.seedGiven = true;
            if (!ParseSeed(v, o.seed)) {
                error = "--seed takes a whole number from 0 to 18446744073709551615, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (arg == "--summary") {
            if (!value(v)) return std::nullopt;
            o.summaryPath = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshotPath = v;
        } else if (arg == "--record") {
            if (!value(v)) return std::nullopt;
            o.recordPath = v;
        } else if (arg == "--replay") {
            if (!value(v)) return std::nullopt;
            o.replayPath = v;
        } else if (arg == "--audio-out") {
            if (!value(v)) return std::nullopt;
            o.audioOutPath = v;
        } else if (arg == "--check-sections") {
            o.checkSections = true;
        } else if (arg == "--tries") {
            if (!value(v)) return std::nullopt;
            if (!ParseBoundedInt(v, o.checkTries, 1, 1000)) {
                error = "--tries takes a whole number from 1 to 1000, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size takes WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
                        std::to_string(kMaxSide) + " pixels, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
        // An empty path would look just like an option not given, so "--summary" followed by an
        // empty argument is an error here instead of being silently ignored.
        if ((arg == "--data-dir" || arg == "--summary" || arg == "--screenshot" || arg == "--audio-out" ||
             arg == "--record" || arg == "--replay") && v.empty()) {
            error = std::string(arg) + " needs a non-empty value";
            return std::nullopt;
        }
    }
    if (!o.audioOutPath.empty() && !o.headless) {
        error = "--audio-out needs --headless (a window plays its sound on the sound card)";
        return std::nullopt;
    }
    if (o.daily && (o.seedGiven || !o.replayPath.empty())) {
        error = "--daily picks the day's seed itself: no --seed or --replay with it";
        return std::nullopt;
    }
    if (!o.replayPath.empty() && (o.autoplay || o.shopDemo || !o.recordPath.empty())) {
        error = "--replay plays a recording as it was: no --autoplay, --shop-demo or --record with it";
        return std::nullopt;
    }
    // A run without a window has nobody to close it, so it needs a length. Playing a recording is
    // exempt, and so are help, stats and version, which print and quit.
    if (o.headless && o.seconds <= 0 && o.replayPath.empty() && !o.help && !o.stats && !o.version) {
        error = "--headless needs --seconds N";
        return std::nullopt;
    }
    return o;
}

}  // namespace skyswing
