/*
 * Remembers the last positive frame time, which gives fades a step to count with even when the
 * current frame time is 0.
 */
#include "audio/metronome_script.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void MetronomeScript::Update() {
    const float frame = Component::time().deltaTime;
    if (frame > 0) time = frame;
}

MetronomeScript* FindMetronome(const platform::Component& from) {
    auto* camera = from.scene().FindWithTag("MainCamera");
    return camera ? camera->GetComponent<MetronomeScript>() : nullptr;
}

// Until the first Update with a positive frame the clock holds 0, which also selects the fallback.
float FadeStep(const platform::Handle<MetronomeScript>& metronome) {
    return metronome && metronome->time > 0 ? metronome->time : 1.0f / 60.0f;
}

}  // namespace skyswing
