#pragma once
// Small oscillators for sounds made in code: tones that glide and decay, filtered noise, and the
// means to lay them over one another and make seamless loops. Mono, at any sample rate.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 440;        // glides there exponentially over the tone
    float seconds = 0.2f;
    float attack = 0.004f;    // seconds to full level
    float decay = 10;         // exponential decay after the attack, per second (0 holds)
    float gain = 0.5f;
    float lowpassHz = 0;      // one-pole low-pass on the tone; 0 for none
    float highpassHz = 0;     // one-pole high-pass; 0 for none
    float vibratoHz = 0;      // pitch wobble
    float vibratoDepth = 0;   // fraction of the frequency
    float tremoloHz = 0;      // level wobble
    float tremoloDepth = 0;   // 0..1
};

using Samples = std::vector<float>;

// The tone, its last few milliseconds faded out so it never ends in a click.
Samples Render(const Tone& tone, int rate, std::uint32_t seed = 1);
// Adds `sound` into `into` from `atSeconds` on, growing `into` as needed.
void MixAt(Samples& into, const Samples& sound, double atSeconds, int rate, float gain = 1);
// Cross-fades the last `fadeSeconds` onto the start and drops them: the result loops seamlessly.
Samples MakeLoop(Samples samples, double fadeSeconds, int rate);
// Scales so that the loudest sample is `peak`.
void Normalise(Samples& samples, float peak);
ClipRef MakeClip(std::string name, Samples mono, int rate);

}  // namespace platform::synth
