#include "audio/music_score.h"

namespace skyswing {
namespace {

using platform::MidiNote;
using platform::SoundFontRender;

constexpr double kBeat = 60.0 / kMusicBpm;
constexpr int kDrums = 9;

// Am, F, C, G: one chord a bar, as (root for the bass, the chord's three notes near middle C).
struct Chord {
    int bass;
    int notes[3];
};
constexpr Chord kChords[kMusicBars] = {{33, {57, 60, 64}}, {29, {57, 60, 65}}, {36, {55, 60, 64}}, {31, {55, 59, 62}}};

SoundFontRender Layer(std::initializer_list<platform::MidiChannelSetup> channels) {
    SoundFontRender r;
    r.loopSeconds = kMusicLoopSeconds;
    r.channels = channels;
    return r;
}

void Add(SoundFontRender& r, int channel, double beat, double beats, int key, int velocity) {
    r.notes.push_back({beat * kBeat, beats * kBeat, channel, key, velocity});
}

SoundFontRender Base() {
    auto r = Layer({{kDrums, 0, 110, 64, 20}, {1, 38, 100, 64, 10}});  // drum kit; synth bass
    for (int beat = 0; beat < kMusicBars * 4; ++beat) {
        Add(r, kDrums, beat, 0.5, 36, beat % 4 == 0 ? 120 : 105);         // kick on every beat
        if (beat % 2 == 1) Add(r, kDrums, beat, 0.5, 38, 110);             // snare on 2 and 4
    }
    Add(r, kDrums, 15.5, 0.5, 36, 90);  // a pick-up into the loop's start
    for (int bar = 0; bar < kMusicBars; ++bar)
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int key = kChords[bar].bass + (eighth % 4 == 3 ? 12 : 0);  // an octave pop on the offbeats
            Add(r, 1, bar * 4 + eighth * 0.5, 0.42, key, eighth % 2 == 0 ? 112 : 92);
        }
    return r;
}

SoundFontRender Hats() {
    auto r = Layer({{kDrums, 0, 90, 72, 30}});
    for (int sixteenth = 0; sixteenth < kMusicBars * 16; ++sixteenth) {
        const double beat = sixteenth * 0.25;
        if (sixteenth % 4 == 2) Add(r, kDrums, beat, 0.25, 46, 78);  // open hat on the "and"
        else Add(r, kDrums, beat, 0.2, 42, sixteenth % 2 == 0 ? 88 : 58);
        if (sixteenth % 8 == 4) Add(r, kDrums, beat, 0.25, 39, 70);  // a clap over the snare
    }
    return r;
}

SoundFontRender Chords() {
    auto r = Layer({{2, 89, 96, 52, 70}, {3, 4, 80, 76, 50}});  // warm pad; electric piano stabs
    for (int bar = 0; bar < kMusicBars; ++bar)
        for (int key : kChords[bar].notes) {
            Add(r, 2, bar * 4, 3.9, key, 80);
            for (double stab : {0.5, 1.75, 2.5}) Add(r, 3, bar * 4 + stab, 0.35, key + 12, 70);
        }
    return r;
}

SoundFontRender Lead() {
    auto r = Layer({{4, 81, 92, 64, 60}});  // saw lead
    struct N {
        double beat, beats;
        int key;
    };
    const N melody[] = {{0, 1, 76},   {1, 0.5, 74},  {1.5, 0.5, 72}, {2, 1, 69},    {3, 1, 72},  {4, 1, 72},
                        {5, 1, 77},   {6, 1.5, 76},  {7.5, 0.5, 74}, {8, 1, 76},    {9, 0.5, 79}, {9.5, 0.5, 76},
                        {10, 1, 72},  {11, 1, 76},   {12, 1.5, 74},  {13.5, 0.5, 71}, {14, 1, 67}, {15, 1, 71}};
    for (const N& n : melody) Add(r, 4, n.beat, n.beats * 0.95, n.key, 96);
    return r;
}

SoundFontRender Arpeggio() {
    auto r = Layer({{5, 80, 70, 40, 60}});  // square lead, soft, to one side
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const Chord& c = kChords[bar];
        const int up[4] = {c.notes[0] + 12, c.notes[1] + 12, c.notes[2] + 12, c.notes[0] + 24};
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
            Add(r, 5, bar * 4 + sixteenth * 0.25, 0.2, up[sixteenth % 4], sixteenth % 4 == 0 ? 90 : 72);
    }
    return r;
}

}  // namespace

std::array<MusicLayerScore, kMusicLayers> ComposeMusic() {
    // The upper layers come in at gains of 0.25 to 0.4, so they are made louder than the base.
    return {{{Base(), 0.11f}, {Hats(), 0.09f}, {Chords(), 0.2f}, {Lead(), 0.24f}, {Arpeggio(), 0.2f}}};
}

}  // namespace skyswing
