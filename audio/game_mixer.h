#pragma once
// The game's mixer: music (with its five layer levels) and effects (with the speed loops, the
// drones and the interface sounds), each with the level and low-pass parameters the sound
// components fade.
#include <memory>
#include <string>

#include "audio/music_score.h"
#include "platform/audio/audio_mixer.h"

namespace skyswing {

// The group names: "Music" and "SFX" are the top-level ones a recording splits into stems.
namespace mixer_groups {
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kEffects = "SFX";
inline constexpr const char* kMuffled = "Effects";  // effects under the pause and death muffle
inline constexpr const char* kSpeed = "Speed";
inline constexpr const char* kEnemies = "Enemies";
inline constexpr const char* kInterface = "UI";
}  // namespace mixer_groups

// The name of music layer k's group and of its level parameter.
std::string MusicLayerGroup(int layer);
std::string MusicLayerParameter(int layer);

std::shared_ptr<platform::AudioMixer> MakeGameMixer();
// A group of that mixer by name, for an audio source's output.
platform::AudioMixerGroup GroupOf(const std::shared_ptr<platform::AudioMixer>& mixer, const std::string& name);

}  // namespace skyswing
