/*
 * Computes sounds sample by sample and combines them as plain mono buffers. Render runs an
 * oscillator through the filters and then the envelope; MixAt, MakeLoop and Normalise work on
 * finished buffers, and MakeClip wraps one as a clip. The rate is not stored with the samples, so
 * the caller has to pass the same one throughout.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace platform::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

float OnePoleCoefficient(float hz, int rate) { return 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / static_cast<float>(rate)); }

}  // namespace

Samples Render(const Tone& t, int rate, std::uint32_t seed) {
    const long n = std::max(1L, std::lround(t.seconds * rate));
    Samples out(n);
    // The noise generator would stay at 0 for good if it started there, so a seed of 0 becomes 1.
    std::uint32_t noise = seed ? seed : 1;
    double phase = 0;
    float low = 0, highIn = 0, highOut = 0;
    const float lowK = t.lowpassHz > 0 ? OnePoleCoefficient(t.lowpassHz, rate) : 1;
    const float highK = t.highpassHz > 0 ? std::exp(static_cast<float>(-kTwoPi) * t.highpassHz / static_cast<float>(rate)) : 0;
    // The logarithm of the frequency ratio, so equal times give equal musical intervals: from 440
    // to 880 Hz it is 0.693, and halfway the tone is at about 622 Hz. The lower limit keeps the
    // logarithm finite.
    const double glide = std::log(std::max(1e-3f, t.endHz) / std::max(1e-3f, t.startHz));
    const long fadeOut = std::min(n, static_cast<long>(rate * 0.004));
    for (long i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / rate;
        const double along = static_cast<double>(i) / static_cast<double>(n);
        double hz = t.startHz * std::exp(glide * along);
        if (t.vibratoDepth > 0) hz *= 1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * time);
        // Phase is accumulated rather than computed from time, so the wave stays continuous while
        // the frequency moves.
        phase += hz / rate;
        phase -= std::floor(phase);
        float x = 0;
        switch (t.wave) {
        case Wave::Sine: x = static_cast<float>(std::sin(kTwoPi * phase)); break;
        case Wave::Triangle: x = static_cast<float>(4 * std::fabs(phase - 0.5) - 1); break;
        case Wave::Square: x = phase < 0.5 ? 0.7f : -0.7f; break;
        case Wave::Saw: x = static_cast<float>(2 * phase - 1) * 0.7f; break;
        case Wave::Noise:
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            x = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            break;
        }
        // Without a low-pass the coefficient is 1 and the sample passes unchanged.
        low += lowK * (x - low);
        x = low;
        if (t.highpassHz > 0) {
            highOut = highK * (highOut + x - highIn);
            highIn = x;
            x = highOut;
        }
        // With an attack of 0 the decay starts at the first sample, and there is no division by
        // zero.
        float env = time < t.attack ? static_cast<float>(time / t.attack)
                                    : std::exp(-t.decay * static_cast<float>(time - t.attack));
        if (t.tremoloDepth > 0)
            env *= 1 - t.tremoloDepth * 0.5f * (1 + static_cast<float>(std::sin(kTwoPi * t.tremoloHz * time)));
        // At 48000 Hz this covers the last 192 samples, falling from full level to 1/192.
        if (i >= n - fadeOut) env *= static_cast<float>(n - i) / static_cast<float>(fadeOut);
        out[i] = x * env * t.gain;
    }
    return out;
}

void MixAt(Samples& into, const Samples& sound, double atSeconds, int rate, float gain) {
    // A negative time starts the sound at the beginning of the buffer.
    const auto start = static_cast<std::size_t>(std::max(0L, std::lround(atSeconds * rate)));
    if (into.size() < start + sound.size()) into.resize(start + sound.size(), 0.0f);
    for (std::size_t i = 0; i < sound.size(); ++i) into[start + i] += sound[i] * gain;
}

Samples MakeLoop(Samples s, double fadeSeconds, int rate) {
    const auto fade = std::min(s.size() / 2, static_cast<std::size_t>(std::lround(fadeSeconds * rate)));
    const std::size_t keep = s.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // At i = 0 the result is s[keep], the sample that followed the new last one, so the jump
        // back continues the old wave. The limit of half the length keeps the two faded stretches
        // from overlapping.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * w + s[keep + i] * (1 - w);
    }
    s.resize(keep);
    return s;
}

void Normalise(Samples& s, float peak) {
    float most = 0;
    for (float x : s) most = std::max(most, std::fabs(x));
    // Silence stays as it is, since there is no peak to divide by.
    if (most > 0)
        for (float& x : s) x *= peak / most;
}

ClipRef MakeClip(std::string name, Samples mono, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = 1;
    clip->sampleRate = rate;
    clip->samples = std::move(mono);
    return clip;
}

}  // namespace platform::synth
