/*
 * Steps a mixer parameter from its present value to a target, one write per frame, so that callers
 * only start the routine.
 */
#include "audio/fade_mixer_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace skyswing {

platform::Routine FadeMixerGroup::StartFade(std::shared_ptr<platform::AudioMixer> audioMixer, std::string exposedParam,
                                            float duration, float targetValue, float time, bool fader) {
    if (!audioMixer) co_return;
    float currentTime = 0;
    float currentValue = 0;
    audioMixer->GetFloat(exposedParam, currentValue);
    if (fader) {
        // Decibels to gain: -6.0206 dB becomes 0.5.
        currentValue = std::pow(10.0f, currentValue / 20.0f);
        targetValue = std::clamp(targetValue, 0.0001f, 1.0f);
    }
    while (currentTime < duration) {
        // Advancing before the write makes the last step land on the target; `time` must be above
        // 0 or the loop never ends.
        currentTime += time;
        float value = platform::Lerp(currentValue, targetValue, currentTime / duration);
        if (fader) value = 20.0f * std::log10(value);
        audioMixer->SetFloat(exposedParam, value);
        co_await platform::NextFrame{};
    }
}

}  // namespace skyswing
