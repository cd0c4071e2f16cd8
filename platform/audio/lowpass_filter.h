#pragma once
// A two-pole low-pass filter (Butterworth response) for interleaved stereo buffers. The cut-off
// may change between buffers; the filter's memory carries over, so a moving cut-off does not click.
#include <cmath>

namespace platform {

class LowpassFilter {
public:
    void SetCutoff(float hertz, int sampleRate) {
        const float nyquistSafe = 0.45f * static_cast<float>(sampleRate);
        const float f = std::fmin(std::fmax(hertz, 10.0f), nyquistSafe);
        if (f == cutoff_ && sampleRate == rate_) return;
        cutoff_ = f;
        rate_ = sampleRate;
        const double w = 2.0 * M_PI * f / sampleRate;
        const double alpha = std::sin(w) / (2.0 * M_SQRT1_2);
        const double a0 = 1 + alpha;
        const double c = std::cos(w);
        b0_ = static_cast<float>((1 - c) / 2 / a0);
        b1_ = static_cast<float>((1 - c) / a0);
        b2_ = b0_;
        a1_ = static_cast<float>(-2 * c / a0);
        a2_ = static_cast<float>((1 - alpha) / a0);
    }

    void Process(float* stereo, int frames) {
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < 2; ++ch) {
                State& s = state_[ch];
                const float x = stereo[2 * i + ch];
                float y = b0_ * x + b1_ * s.x1 + b2_ * s.x2 - a1_ * s.y1 - a2_ * s.y2;
                if (std::fabs(y) < 1e-15f) y = 0;  // no denormals in the tail of a silence
                s.x2 = s.x1, s.x1 = x, s.y2 = s.y1, s.y1 = y;
                stereo[2 * i + ch] = y;
            }
    }

private:
    struct State {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    float cutoff_ = -1;
    int rate_ = 0;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    State state_[2];
};

}  // namespace platform
