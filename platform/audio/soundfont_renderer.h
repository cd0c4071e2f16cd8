#pragma once
// Renders notes with a General MIDI SoundFont (FluidSynth) into a stereo clip that loops without
// a seam: whatever rings past the loop's end (release, reverb) is folded back onto its start.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

struct MidiNote {
    double start = 0;   // seconds
    double length = 0;  // seconds
    int channel = 0;    // channel 9 plays the General MIDI drum kit
    int key = 60;
    int velocity = 100;
};

struct MidiChannelSetup {
    int channel = 0;
    int program = 0;  // General MIDI program, 0-based
    int volume = 100; // controller 7
    int pan = 64;     // controller 10
    int reverb = 40;  // controller 91
};

struct SoundFontRender {
    std::string soundFont;  // path of the .sf2 file
    int sampleRate = 48000;
    double loopSeconds = 8;
    double tailSeconds = 2;  // rendered past the end and folded back
    float gain = 0.4f;
    std::vector<MidiChannelSetup> channels;
    std::vector<MidiNote> notes;
};

// Null (with `error` set) when the SoundFont cannot be loaded or the synthesiser fails.
ClipRef RenderSoundFont(const SoundFontRender& render, std::string& error);

}  // namespace platform
