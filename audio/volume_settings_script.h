#pragma once
// The player's music and effects volumes, laid on the mixer's two top groups on top of the
// mute settings and the game's own fades; a changed setting is heard from the next frame.
#include <memory>

#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"

namespace skyswing {

class VolumeSettingsScript : public platform::Component {
public:
    std::shared_ptr<platform::AudioMixer> mixer;

    void Start() override;
    void Update() override;

private:
    void Apply();

    int music_ = -1, effects_ = -1;  // the percentages last applied
};

}  // namespace skyswing
