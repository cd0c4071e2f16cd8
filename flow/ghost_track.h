#pragma once
// The track of one run as the runner was drawn: its pose after every physics step of the run,
// the figure's animation state with it, and what identifies the run (the game's version, the
// seed, the course it ran on, its score). Kept in the data folder as the seed's ghost, so the
// next run on that course can be raced against it. Ghost files come from outside the game, so
// reading one checks every field before it is believed.
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace skyswing {

struct GhostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The figure's animation states a ghost can show, by their index in a track.
inline constexpr std::array<const char*, 6> kGhostStates = {"Idle", "Run", "Swing", "Fall", "RunandSwing", "Flip"};
// The index of a state name; a state the list does not know shows as "Idle".
[[nodiscard]] std::uint8_t GhostStateIndex(const std::string& name);

struct GhostPose {
    platform::Vec2 position{};
    float rotation = 0;       // degrees about the view axis
    std::uint8_t state = 0;   // index into kGhostStates
    float stateTime = 0;      // the state's normalised time
    bool roped = false;       // on the rope, which runs to `anchor`
    platform::Vec2 anchor{};
    bool operator==(const GhostPose&) const = default;
};

// Ten minutes of a run at 50 steps a second: longer runs keep their first ten minutes.
inline constexpr std::size_t kMaxGhostPoses = 30'000;

struct GhostTrack {
    std::string version;
    std::uint64_t seed = 0;
    std::uint64_t course = 0;  // the level draws' state when the run began
    int score = 0;
    float step = 0.02f;        // game seconds from one pose to the next
    std::vector<GhostPose> poses;

    // Game seconds from the first pose to the last.
    [[nodiscard]] double Length() const;
    // The pose `runTime` game seconds into the run, between the two poses around it; the first
    // or last pose outside the track. Needs at least one pose.
    [[nodiscard]] GhostPose At(double runTime) const;
    bool operator==(const GhostTrack&) const = default;
};

[[nodiscard]] std::vector<std::uint8_t> EncodeGhost(const GhostTrack& track);
// Throws GhostError saying what is wrong with anything that is not one whole, sane track.
[[nodiscard]] GhostTrack DecodeGhost(std::span<const std::uint8_t> bytes);
// The largest file a track can make: reading refuses anything larger before it is read.
[[nodiscard]] std::size_t MaxGhostFileBytes();

}  // namespace skyswing
