/*
 * Synthesises the game's clips from short recipes. Each recipe renders tones into samples and
 * mixes them at offsets in seconds; ClipMaker then scales the result to a peak and wraps it as a
 * named clip. MakeBank runs the recipes in an order that matters twice, since the glass shards and
 * the shop list reuse clips already in the bank. GameSounds keeps one finished bank for each value
 * of its flag.
 */
#include "audio/sound_bank.h"

#include <cmath>

#include "platform/audio/synth.h"

namespace skyswing {
namespace {

using platform::synth::MixAt;
using platform::synth::Render;
using platform::synth::Samples;
using platform::synth::Tone;
using platform::synth::Wave;

// Rendering, mixing and clip making must all use this one rate, or pitches and offsets would
// disagree.
constexpr int kRate = 48000;

// Makes each clip: rendered and brought to its peak, or, for a game nobody hears, a silent
// stand-in of the same name (a mixer plays no empty clip), so the bank has the same shape.
class ClipMaker {
public:
    explicit ClipMaker(bool render) : render_(render) {}
    // Takes the recipe as a callable so that a silent maker never runs it. The call happens before
    // this returns, which is why recipes may capture the caller's locals by reference. Because the
    // result is normalised to the peak, gains inside a recipe set only the balance between its
    // layers; change the peak to change the clip's level.
    template <typename Render>
    platform::ClipRef operator()(const char* name, float peak, Render&& render) const {
        if (!render_) return platform::synth::MakeClip(name, {}, kRate);
        Samples s = render();
        platform::synth::Normalise(s, peak);
        return platform::synth::MakeClip(name, std::move(s), kRate);
    }

private:
    bool render_;
};

// Notes laid one after another: (start seconds, tone).
Samples Sequence(std::initializer_list<std::pair<double, Tone>> notes) {
    Samples out;
    for (const auto& [at, tone] : notes) MixAt(out, Render(tone, kRate), at, kRate);
    return out;
}

// The order is fixed by the array's users: MakeBank picks entries 2, 3 and 4 by index for the
// shop.
std::array<platform::ClipRef, 6> InterfaceSounds(const ClipMaker& Clip) {
    const Tone blipLow{Wave::Square, 660, 700, 0.07f, 0.002f, 30, 0.4f, 5000};
    const Tone blipHigh{Wave::Triangle, 990, 1320, 0.12f, 0.002f, 22, 0.5f};
    const Tone tick{Wave::Sine, 1400, 1100, 0.05f, 0.001f, 60, 0.6f};
    const Tone toggle{Wave::Triangle, 820, 560, 0.09f, 0.002f, 35, 0.6f};
    auto chime = [](float hz) { return Tone{Wave::Triangle, hz, hz, 0.3f, 0.003f, 9, 0.45f}; };
    const Tone buzz{Wave::Square, 150, 135, 0.12f, 0.004f, 8, 0.5f, 1800};
    const Tone beep{Wave::Sine, 880, 880, 0.18f, 0.003f, 12, 0.6f};
    return {Clip("button big", 0.6f, [&] { return Sequence({{0, blipLow}, {0.045, blipHigh}}); }),
            Clip("button small", 0.45f, [&] { return Sequence({{0, tick}}); }),
            Clip("toggle", 0.5f, [&] { return Sequence({{0, toggle}, {0.05, tick}}); }),
            Clip("shop purchase", 0.6f,
                 [&] { return Sequence({{0, chime(1046.5f)}, {0.07, chime(1318.5f)}, {0.14, chime(1568)}, {0.21, chime(2093)}}); }),
            Clip("shop refusal", 0.55f, [&] { return Sequence({{0, buzz}, {0.15, buzz}}); }),
            Clip("countdown", 0.55f, [&] { return Sequence({{0, beep}}); })};
}

// Air past the ears: dark noise with a slow swell (its periods fit the loop, so it has no seam).
Samples Wind() {
    // MakeLoop takes 0.5 s off the 4.5 s render and leaves a 4 s loop, so the 0.5 Hz swell
    // completes exactly two cycles. A new rate or length must keep that count whole, or the swell
    // jumps at the seam.
    Tone air{Wave::Noise, 1, 1, 4.5f, 0.2f, 0, 0.8f, 420};
    air.tremoloHz = 0.5f, air.tremoloDepth = 0.5f;
    Tone body{Wave::Noise, 1, 1, 4.5f, 0.2f, 0, 0.4f, 160};
    Samples s = Render(air, kRate, 7);
    // A different seed from the first layer's, so the two noises are not copies of each other.
    MixAt(s, Render(body, kRate, 11), 0, kRate);
    return platform::synth::MakeLoop(std::move(s), 0.5, kRate);
}

// Speed: bright, fluttering noise over a low roar.
Samples Rush() {
    Tone hiss{Wave::Noise, 1, 1, 4.5f, 0.1f, 0, 0.6f, 5000, 900};
    // Both flutters fit the 4 s loop: 32 cycles at 8 Hz here, and 4 cycles at 1 Hz for the roar.
    hiss.tremoloHz = 8, hiss.tremoloDepth = 0.35f;
    Tone roar{Wave::Noise, 1, 1, 4.5f, 0.1f, 0, 0.7f, 600, 120};
    roar.tremoloHz = 1, roar.tremoloDepth = 0.3f;
    Samples s = Render(hiss, kRate, 5);
    MixAt(s, Render(roar, kRate, 9), 0, kRate);
    return platform::synth::MakeLoop(std::move(s), 0.5, kRate);
}

Tone Noise(float seconds, float lowpass, float highpass, float decay, float gain = 0.6f) {
    return Tone{Wave::Noise, 1, 1, seconds, 0.002f, decay, gain, lowpass, highpass};
}

// Air split by a fast turn: a noise band that sweeps up and a faint rising tone under it.
Samples Whoosh(float from, float to, float seconds, std::uint32_t seed) {
    Samples s;
    const int slices = 6;
    for (int k = 0; k < slices; ++k) {
        // Equal ratios, not equal steps, so the rise sounds even. From 500 to 2600 the centres are
        // about 500, 695, 967, 1345, 1870 and 2600; dividing by slices - 1 makes the last one land
        // on the target.
        const float f = from * std::pow(to / from, static_cast<float>(k) / (slices - 1));
        // Each band lasts 1.8 times the spacing between bands, so neighbours overlap and leave no
        // gap. For 0.28 s the spacing is about 0.047 s and each band lasts 0.084 s.
        Tone band = Noise(seconds / slices * 1.8f, f * 1.6f, f * 0.6f, 6, 0.5f);
        band.attack = seconds / slices * 0.3f;
        MixAt(s, Render(band, kRate, seed + k), seconds / slices * k, kRate);
    }
    MixAt(s, Render({Wave::Sine, from * 0.5f, to * 0.5f, seconds, 0.03f, 7, 0.15f}, kRate), 0, kRate);
    // The snap of the turn's start, so the flip is heard at once.
    MixAt(s, Render(Noise(0.03f, 8000, 1500, 80, 0.9f), kRate, seed + 99), 0, kRate);
    return s;
}

std::vector<platform::ClipRef> Flips(const ClipMaker& Clip) {
    return {Clip("flip 1", 0.6f, [] { return Whoosh(500, 2600, 0.28f, 3); }),
            Clip("flip 2", 0.6f, [] { return Whoosh(420, 2100, 0.32f, 17); }),
            Clip("flip 3", 0.6f, [] { return Whoosh(600, 3200, 0.25f, 29); })};
}

// The crack must stay first, ahead of the zips, because the bank gives index 0 that meaning.
std::vector<platform::ClipRef> Grapples(const ClipMaker& Clip) {
    auto crack = [] {
        Samples s = Render(Noise(0.05f, 9000, 1500, 60, 0.9f), kRate, 5);
        MixAt(s, Render({Wave::Triangle, 2600, 900, 0.09f, 0.001f, 35, 0.4f}, kRate), 0.004, kRate);
        return s;
    };
    // The falling saw and its noise share one length, so a single argument sets the duration of
    // the zip.
    auto zip = [](float from, float to, float seconds, std::uint32_t seed) {
        Samples s = Render({Wave::Saw, from, to, seconds, 0.003f, 14, 0.35f, 4000}, kRate);
        MixAt(s, Render(Noise(seconds, 6000, 2000, 18, 0.25f), kRate, seed), 0, kRate);
        return s;
    };
    return {Clip("whip", 0.55f, crack), Clip("zip 1", 0.35f, [&] { return zip(1800, 500, 0.22f, 7); }),
            Clip("zip 2", 0.35f, [&] { return zip(1500, 420, 0.26f, 13); }),
            Clip("zip 3", 0.35f, [&] { return zip(2100, 640, 0.2f, 19); })};
}

// Both impacts pair a sine that drops in pitch, for the weight, with short noise for the contact.
// The wall's sine starts higher and dies sooner, which keeps the two apart by ear. The street
// comes first, as the bank's order requires.
std::vector<platform::ClipRef> Deaths(const ClipMaker& Clip) {
    auto ground = [] {
        Samples s = Render({Wave::Sine, 130, 38, 0.6f, 0.002f, 6, 0.9f}, kRate);
        MixAt(s, Render(Noise(0.25f, 900, 40, 14, 0.7f), kRate, 23), 0, kRate);
        MixAt(s, Render(Noise(0.5f, 3000, 600, 9, 0.2f), kRate, 31), 0.03, kRate);  // grit settling
        return s;
    };
    auto wall = [] {
        Samples s = Render({Wave::Sine, 220, 60, 0.45f, 0.001f, 9, 0.9f}, kRate);
        MixAt(s, Render(Noise(0.06f, 7000, 300, 50, 0.8f), kRate, 37), 0, kRate);
        MixAt(s, Render({Wave::Square, 95, 70, 0.3f, 0.002f, 12, 0.25f, 900}, kRate), 0, kRate);
        return s;
    };
    return {Clip("thud on the street", 0.8f, ground), Clip("smack into a wall", 0.8f, wall)};
}

std::vector<platform::ClipRef> Steps(const ClipMaker& Clip) {
    std::vector<platform::ClipRef> out;
    const float tones[] = {95, 110, 85, 120};
    // The four clips share a name but differ in low-pass, thump and seed: the filter opens from
    // 2500 through 3100 and 3700 to 4300.
    for (int k = 0; k < 4; ++k)
        out.push_back(Clip("step", 0.28f, [&] {
            Samples s = Render(Noise(0.07f, 2500.0f + 600.0f * static_cast<float>(k), 250, 55, 0.6f), kRate, 41 + k);
            MixAt(s, Render({Wave::Sine, tones[k], tones[k] * 0.7f, 0.08f, 0.001f, 45, 0.5f}, kRate), 0, kRate);
            return s;
        }));
    return out;
}

// Rotors: two detuned saws through a low-pass with a flutter; three seconds repeated to fifteen.
Samples DroneHum() {
    // The loop keeps 3 s of the 3.5 s rendered, and each periodic part must complete whole cycles
    // in it: 118 Hz makes 354, and the 24 Hz flutter 72.
    Tone rotor{Wave::Saw, 118, 118, 3.5f, 0.01f, 0, 0.5f, 700};
    rotor.tremoloHz = 24, rotor.tremoloDepth = 0.4f;
    Tone second = rotor;
    // The extra third of a hertz makes 358 whole cycles in 3 s. The gap of one and a third hertz
    // to the first rotor gives four full beats in each loop, so the beating also closes at the
    // seam.
    second.startHz = second.endHz = 119.0f + 1.0f / 3;  // beats against the first once a third of a second
    second.tremoloHz = 27;
    Samples s = Render(rotor, kRate, 1);
    MixAt(s, Render(second, kRate, 2), 0, kRate, 0.7f);
    MixAt(s, Render(Noise(3.5f, 1200, 300, 0, 0.12f), kRate, 3), 0, kRate);
    Samples period = platform::synth::MakeLoop(std::move(s), 0.5, kRate);
    Samples hum;
    // Whole periods are joined end to end, so each inner join is the same one the loop makes when
    // it wraps.
    for (int k = 0; k < 5; ++k) hum.insert(hum.end(), period.begin(), period.end());
    return hum;
}

std::vector<platform::ClipRef> Debris(const ClipMaker& Clip) {
    std::vector<platform::ClipRef> out;
    const float bases[] = {1900, 2400, 1500};
    for (int k = 0; k < 3; ++k)
        out.push_back(Clip("debris", 0.35f, [&] {
            Samples s;
            for (int hit = 0; hit < 4; ++hit) {
                // The remainder gives the four hits factors of 1, 1.37, 1.74 and 1 again: for a
                // base of 1900 that is 1900, 2603, 3306 and 1900.
                const float f = bases[k] * (1 + 0.37f * static_cast<float>(hit % 3));
                MixAt(s, Render({Wave::Sine, f, f * 0.97f, 0.25f, 0.001f, 18, 0.4f}, kRate), 0.07 * hit + 0.02 * k, kRate);
                // A quieter partial at 2.76 times the base, not a whole multiple, gives the hit a
                // metallic ring; it fades faster than the tone below it.
                MixAt(s, Render({Wave::Sine, f * 2.76f, f * 2.7f, 0.12f, 0.001f, 30, 0.15f}, kRate), 0.07 * hit, kRate);
            }
            return s;
        }));
    return out;
}

Samples Explosion() {
    Samples s = Render(Noise(0.9f, 2200, 30, 4.5f, 0.9f), kRate, 51);
    MixAt(s, Render({Wave::Sine, 90, 32, 0.8f, 0.003f, 4, 0.9f}, kRate), 0, kRate);
    MixAt(s, Render(Noise(0.08f, 9000, 1200, 40, 0.8f), kRate, 53), 0, kRate);  // the crack on top
    return s;
}

// The decay is fixed, so a longer bell gains only more of its quiet tail.
Tone Bell(float hz, float seconds = 0.25f, float gain = 0.5f) { return Tone{Wave::Triangle, hz, hz, seconds, 0.002f, 11, gain}; }

std::vector<platform::ClipRef> Multiplier(const ClipMaker& Clip) {
    // Each step climbs the A minor chord; the combo rings them all with a sparkle above.
    const float steps[] = {440, 523.25f, 659.25f, 880, 1046.5f};
    std::vector<platform::ClipRef> out;
    // Pushed in step order, with the combo after them, because MultiplierAudioScript plays index
    // step - 1 for a step and index 5 for the combo.
    for (float f : steps)
        out.push_back(Clip("multiplier step", 0.4f, [f] {
            Samples s = Render(Bell(f, 0.3f), kRate);
            // A softer bell a fifth higher follows 0.06 s later: 660 Hz over the first step's 440.
            MixAt(s, Render(Bell(f * 1.5f, 0.3f, 0.3f), kRate), 0.06, kRate);
            return s;
        }));
    out.push_back(Clip("combo", 0.5f, [&] {
        Samples combo;
        // The five step notes an octave up, from 880 to 2093 Hz, start 0.045 s apart and overlap
        // into one chord.
        for (int k = 0; k < 5; ++k) MixAt(combo, Render(Bell(steps[k] * 2, 0.4f), kRate), 0.045 * k, kRate);
        MixAt(combo, Render(Noise(0.35f, 12000, 6000, 8, 0.3f), kRate, 61), 0.1, kRate);
        return combo;
    }));
    return out;
}

Samples GlassSmash() {
    Samples s = Render(Noise(0.5f, 12000, 2500, 7, 0.8f), kRate, 71);
    for (int k = 0; k < 8; ++k) {
        // Since 5 and 8 share no factor, the eight partials each get their own pitch, in scattered
        // order: 2800, 6450, 4260, 7910 and so on, not a plain scale.
        const float f = 2800.0f + 730.0f * static_cast<float>((k * 5) % 8);
        MixAt(s, Render({Wave::Sine, f, f, 0.3f, 0.001f, 14, 0.25f}, kRate), 0.015 * k, kRate);
    }
    return s;
}

// After the smash itself, which is [0] and never drawn.
std::vector<platform::ClipRef> GlassShards(const ClipMaker& Clip, const platform::ClipRef& smash) {
    // The smash fills index 0 so that the shards start at 1, where WindowAudioScript begins its
    // draw; it plays the source's own clip along with the drawn one.
    std::vector<platform::ClipRef> out{smash};
    for (int v = 0; v < 3; ++v)
        out.push_back(Clip("glass shards", 0.3f, [v] {
            Samples s;
            for (int k = 0; k < 5; ++k) {
                // The variant number shifts where the pattern starts: variant 0 runs 3200, 5900,
                // 4100, 6800, 5000, while variant 1 begins at 4100.
                const float f = 3200.0f + 900.0f * static_cast<float>((k * 3 + v) % 5);
                MixAt(s, Render({Wave::Sine, f, f * 1.01f, 0.15f, 0.001f, 25, 0.3f}, kRate), 0.05 * k + 0.02 * v, kRate);
            }
            return s;
        }));
    return out;
}

Samples CoinPickup() {
    // The second note enters 0.02 s before the first ends, so the pair is heard as one sound.
    return Sequence({{0, Tone{Wave::Square, 987.77f, 987.77f, 0.07f, 0.001f, 20, 0.4f, 6000}},
                     {0.05, Tone{Wave::Square, 1318.5f, 1318.5f, 0.2f, 0.001f, 14, 0.4f, 6000}}});
}

Samples CoinBank() {
    return Sequence({{0, Bell(1568, 0.12f, 0.3f)}, {0.04, Bell(2093, 0.15f, 0.3f)}, {0.08, Bell(2637, 0.2f, 0.3f)}});
}

Samples DroneAlert() {
    return Sequence({{0, Tone{Wave::Square, 880, 880, 0.12f, 0.002f, 6, 0.4f, 3000}},
                     {0.14, Tone{Wave::Square, 1174.7f, 1174.7f, 0.2f, 0.002f, 6, 0.4f, 3000}}});
}

Samples DroneBeep() { return Sequence({{0, Tone{Wave::Sine, 1250, 1250, 0.07f, 0.001f, 25, 0.6f}}}); }

SoundBank MakeBank(const ClipMaker& Clip) {
    SoundBank b;
    b.ui = InterfaceSounds(Clip);
    b.wind = Clip("wind", 0.22f, Wind);
    b.rush = Clip("rush", 0.18f, Rush);
    b.flips = Flips(Clip);
    b.grapples = Grapples(Clip);
    b.deaths = Deaths(Clip);
    b.steps = Steps(Clip);
    b.droneHum = Clip("drone hum", 0.08f, DroneHum);
    b.droneAlert = Clip("drone alert", 0.4f, DroneAlert);
    b.droneBeep = Clip("drone beep", 0.35f, DroneBeep);
    b.droneExplosion = Clip("explosion", 0.75f, Explosion);
    b.droneDebris = Debris(Clip);
    b.coinPickup = Clip("coin", 0.45f, CoinPickup);
    b.coinBank = Clip("coin banked", 0.25f, CoinBank);
    b.multiplier = Multiplier(Clip);
    b.glassSmash = Clip("glass smash", 0.55f, GlassSmash);
    // Needs glassSmash to be set already, as it goes in as the first shard entry.
    b.glassShards = GlassShards(Clip, b.glassSmash);
    // Reuses the toggle, purchase and refusal clips, so ui must be filled first. The order matches
    // the indexes in ShopAudioScript::Selected.
    b.shop = {b.ui[2], b.ui[3], b.ui[4]};
    return b;
}

}  // namespace

// Each bank is built on the first call that asks for it, so the first heard call pays for all the
// rendering. Function-local statics are initialised once even when threads race, and the returned
// reference stays good until the program exits.
const SoundBank& GameSounds(bool heard) {
    if (!heard) {
        static const SoundBank silent = MakeBank(ClipMaker(false));
        return silent;
    }
    static const SoundBank rendered = MakeBank(ClipMaker(true));
    return rendered;
}

}  // namespace skyswing
