#pragma once
// The game's sounds made in code: the interface sounds and the two speed loops (and, for the
// music, the layers rendered through the SoundFont). Made once a process.
#include <array>

#include "audio/music_score.h"
#include "platform/audio/audio_clip.h"

namespace skyswing {

struct SoundBank {
    // Big button, small button, toggle, shop purchase, shop refusal, countdown.
    std::array<platform::ClipRef, 6> ui;
    platform::ClipRef wind;  // the low-speed loop
    platform::ClipRef rush;  // the high-speed loop
};

const SoundBank& GameSounds();

}  // namespace skyswing
