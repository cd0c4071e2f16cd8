#pragma once
// A session's recording: what makes it repeatable (the seed, the game's version, every frame's
// time step, every press, release and click of a control with the frame it came in) and the
// data folder's save and preferences as the session found them. Recordings come from outside
// the game (shared, damaged, hostile), so reading one checks everything before it is believed.
#include <cstdint>
#include <deque>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/replay/recorded_events.h"

namespace platform {

struct RecordingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Recording {
    std::string version;
    std::uint64_t seed = 0;
    std::string date;        // the session's calendar day, which names the day's course
    double wallSeconds = 0;  // how long the session took, for its summary
    int bestScore = 0;       // the session's best run
    // A window's frame times differ frame to frame, so the steps grow as long as the session
    // runs: kept in blocks, they grow without copying themselves into ever larger buffers.
    std::deque<std::pair<std::uint32_t, double>> frameSteps;  // runs of equal frame times
    std::vector<std::string> controls;                        // in the order the game found them
    RecordedEvents events;                                    // in the order they came
    std::vector<std::uint8_t> startSave, startPreferences;     // empty: there was none

    void AddFrame(double seconds);
    [[nodiscard]] long FrameCount() const;
    bool operator==(const Recording&) const = default;
};

[[nodiscard]] std::vector<std::uint8_t> EncodeRecording(const Recording& recording);
// The check sum that ends a recording, of the bytes before it.
[[nodiscard]] std::uint32_t RecordingCheckSum(std::span<const std::uint8_t> body);
// Throws RecordingError saying what is wrong with anything that is not one whole recording.
// It does not judge the version; see CheckPlayable.
[[nodiscard]] Recording DecodeRecording(std::span<const std::uint8_t> bytes);
// Throws RecordingError, saying so, when the recording was made by another version than `version`:
// sessions only repeat on the game that played them.
void CheckPlayable(const Recording& recording, const std::string& version);

}  // namespace platform
