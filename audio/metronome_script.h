#pragma once
// The frame clock on the main camera: the last scaled frame time that was above 0. Fades take
// their step from it, so a fade started while the game is paused still runs to its end.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace skyswing {

class MetronomeScript : public platform::Component {
public:
    float time = 0;

    void Update() override;
};

// The frame clock of the scene object tagged "MainCamera", or null.
MetronomeScript* FindMetronome(const platform::Component& from);
// The step a fade started now takes: the clock's time, or one 60th of a second without a clock,
// so that a fade always ends.
float FadeStep(const platform::Handle<MetronomeScript>& metronome);

}  // namespace skyswing
