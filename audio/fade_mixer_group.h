#pragma once
// Moves one mixer parameter to a target over a duration, one step per rendered frame, whatever
// the time scale: in gain mode on the linear gain scale, written as decibels; in raw mode the
// value itself (low-pass cut-offs). The step length is fixed when the fade starts.
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/scene/routine.h"

namespace skyswing {

class FadeMixerGroup {
public:
    // Returns the fade; the caller starts it as its own timed routine, and its first step runs
    // inside that start. In gain mode the target is a gain, clamped to [0.0001, 1]; the start,
    // read from the mixer, is not.
    static platform::Routine StartFade(std::shared_ptr<platform::AudioMixer> audioMixer, std::string exposedParam,
                                       float duration, float targetValue, float time, bool fader);
};

}  // namespace skyswing
