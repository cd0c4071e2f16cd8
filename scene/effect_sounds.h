#pragma once
// The sound effects in the scene: the character's, the multiplier's, the coins' shared player,
// the shop boxes', and those that join every copy of the drone, coin and section templates.
#include <memory>

#include "platform/audio/audio_mixer.h"
#include "platform/scene/scene.h"

namespace skyswing {

struct HudParts;
struct SoundBank;

// `bank` outlives the scene (GameSounds' banks live as long as the process).
void BuildEffectSounds(platform::Scene& scene, const HudParts& hud, platform::GameObject& player,
                       const std::shared_ptr<platform::AudioMixer>& mixer, const SoundBank& bank);

}  // namespace skyswing
