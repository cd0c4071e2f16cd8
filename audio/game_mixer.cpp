#include "audio/game_mixer.h"

namespace skyswing {

using namespace mixer_groups;

std::string MusicLayerGroup(int layer) { return "MusicLayer" + std::to_string(layer); }
std::string MusicLayerParameter(int layer) { return "volumeLayer" + std::to_string(layer); }

std::shared_ptr<platform::AudioMixer> MakeGameMixer() {
    auto mixer = std::make_shared<platform::AudioMixer>(48000);
    // The music sits 6 dB under the effects, the level the music-only setting also gives it.
    mixer->AddGroup({kMusic, "Master", "volumeMX", -6.0206f, "lowpassMX", 22000});
    // The base layer plays from the start; the others wait for the multiplier.
    for (int layer = 0; layer < kMusicLayers; ++layer)
        mixer->AddGroup({MusicLayerGroup(layer), kMusic, MusicLayerParameter(layer), layer == 0 ? 0.0f : platform::kSilenceDb});
    mixer->AddGroup({kEffects, "Master", "volumeSFX", 0});
    mixer->AddGroup({kMuffled, kEffects, "", 0, "lowpassSFX", 22000});
    mixer->AddGroup({kSpeed, kMuffled, "volumeCT", 0});
    mixer->AddGroup({kEnemies, kMuffled, "volumeENM", 0});
    // Interface sounds answer the player's presses on the pause screen too, so no muffle on them.
    mixer->AddGroup({kInterface, kEffects});
    return mixer;
}

platform::AudioMixerGroup GroupOf(const std::shared_ptr<platform::AudioMixer>& mixer, const std::string& name) {
    return {mixer, mixer ? mixer->FindGroup(name) : -1};
}

}  // namespace skyswing
