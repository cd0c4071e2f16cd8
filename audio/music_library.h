#pragma once
// The music layers' clips: rendered through the SoundFont once and kept in a cache folder, so
// later launches read them back instead of rendering again.
#include <array>
#include <string>

#include "audio/music_score.h"
#include "platform/audio/audio_clip.h"

namespace skyswing {

// The General MIDI SoundFont to play the music with: SKYSWING_SOUNDFONT, else the first of
// Debian's that is installed; empty when there is none.
std::string FindSoundFont();

// Renders (or reads from `cacheDir`) the five layers. Where the SoundFont or the synthesiser
// fails it logs why and the layers are silent (null clips), and the game plays on.
std::array<platform::ClipRef, kMusicLayers> LoadMusic(const std::string& soundFont, const std::string& cacheDir);

}  // namespace skyswing
