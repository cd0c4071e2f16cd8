#include "audio/sound_bank.h"

#include "platform/audio/synth.h"

namespace skyswing {
namespace {

using platform::synth::MixAt;
using platform::synth::Render;
using platform::synth::Samples;
using platform::synth::Tone;
using platform::synth::Wave;

constexpr int kRate = 48000;

platform::ClipRef Clip(const char* name, Samples s, float peak) {
    platform::synth::Normalise(s, peak);
    return platform::synth::MakeClip(name, std::move(s), kRate);
}

// Notes laid one after another: (start seconds, tone).
Samples Sequence(std::initializer_list<std::pair<double, Tone>> notes) {
    Samples out;
    for (const auto& [at, tone] : notes) MixAt(out, Render(tone, kRate), at, kRate);
    return out;
}

std::array<platform::ClipRef, 6> InterfaceSounds() {
    const Tone blipLow{Wave::Square, 660, 700, 0.07f, 0.002f, 30, 0.4f, 5000};
    const Tone blipHigh{Wave::Triangle, 990, 1320, 0.12f, 0.002f, 22, 0.5f};
    const Tone tick{Wave::Sine, 1400, 1100, 0.05f, 0.001f, 60, 0.6f};
    const Tone toggle{Wave::Triangle, 820, 560, 0.09f, 0.002f, 35, 0.6f};
    auto chime = [](float hz) { return Tone{Wave::Triangle, hz, hz, 0.3f, 0.003f, 9, 0.45f}; };
    const Tone buzz{Wave::Square, 150, 135, 0.12f, 0.004f, 8, 0.5f, 1800};
    const Tone beep{Wave::Sine, 880, 880, 0.18f, 0.003f, 12, 0.6f};
    return {Clip("button big", Sequence({{0, blipLow}, {0.045, blipHigh}}), 0.6f),
            Clip("button small", Sequence({{0, tick}}), 0.45f),
            Clip("toggle", Sequence({{0, toggle}, {0.05, tick}}), 0.5f),
            Clip("shop purchase", Sequence({{0, chime(1046.5f)}, {0.07, chime(1318.5f)}, {0.14, chime(1568)}, {0.21, chime(2093)}}), 0.6f),
            Clip("shop refusal", Sequence({{0, buzz}, {0.15, buzz}}), 0.55f),
            Clip("countdown", Sequence({{0, beep}}), 0.55f)};
}

// Air past the ears: dark noise with a slow swell (its periods fit the loop, so it has no seam).
platform::ClipRef Wind() {
    Tone air{Wave::Noise, 1, 1, 4.5f, 0.2f, 0, 0.8f, 420};
    air.tremoloHz = 0.5f, air.tremoloDepth = 0.5f;
    Tone body{Wave::Noise, 1, 1, 4.5f, 0.2f, 0, 0.4f, 160};
    Samples s = Render(air, kRate, 7);
    MixAt(s, Render(body, kRate, 11), 0, kRate);
    return Clip("wind", platform::synth::MakeLoop(std::move(s), 0.5, kRate), 0.3f);
}

// Speed: bright, fluttering noise over a low roar.
platform::ClipRef Rush() {
    Tone hiss{Wave::Noise, 1, 1, 4.5f, 0.1f, 0, 0.6f, 5000, 900};
    hiss.tremoloHz = 8, hiss.tremoloDepth = 0.35f;
    Tone roar{Wave::Noise, 1, 1, 4.5f, 0.1f, 0, 0.7f, 600, 120};
    roar.tremoloHz = 1, roar.tremoloDepth = 0.3f;
    Samples s = Render(hiss, kRate, 5);
    MixAt(s, Render(roar, kRate, 9), 0, kRate);
    return Clip("rush", platform::synth::MakeLoop(std::move(s), 0.5, kRate), 0.25f);
}

}  // namespace

const SoundBank& GameSounds() {
    static const SoundBank bank{InterfaceSounds(), Wind(), Rush()};
    return bank;
}

}  // namespace skyswing
