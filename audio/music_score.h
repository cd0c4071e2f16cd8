#pragma once
// The game's music, composed as notes: five layers of one four-bar loop in A minor at one
// tempo, each of which sounds right alone over the base layer and all of which sound right
// together. Base: drums and bass; then hats, chords, lead and arpeggio.
#include <array>

#include "platform/audio/soundfont_renderer.h"

namespace skyswing {

inline constexpr float kMusicBpm = 120;
inline constexpr int kMusicBars = 4;
inline constexpr int kMusicLayers = 5;
// The loop's length, seconds.
inline constexpr double kMusicLoopSeconds = kMusicBars * 4 * 60.0 / kMusicBpm;

struct MusicLayerScore {
    platform::SoundFontRender render;  // the notes and instruments; the SoundFont path left empty
    // The layer's loudness once rendered (RMS of the full-scale clip), whatever the SoundFont;
    // the mixer's layer gains then balance them.
    float rms;
};

std::array<MusicLayerScore, kMusicLayers> ComposeMusic();

}  // namespace skyswing
