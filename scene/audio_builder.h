#pragma once
// The game's sound: the mixer and its output, the frame clock and the settings on the camera,
// the music layers, the speed loops, the muffle, the beat conductor and the interface sounds on
// the menu's controls.
#include <string>

#include "platform/scene/scene.h"

namespace skyswing {

struct HudParts;

struct AudioOptions {
    bool music = false;     // render (or read from the cache) the music layers; off, they are silent
    std::string musicCache; // the music cache folder; empty: "music" in the data folder
    bool effects = true;    // make the effects and interface sounds; off (no one listens), they are silent
};

// Builds every sound object; `camera` is the "MainCamera" object, `player` the character. The
// mixer is reachable through the scene's `platform::AudioOutput`.
void BuildAudio(platform::Scene& scene, const HudParts& hud, platform::GameObject& camera, platform::GameObject& player,
                const AudioOptions& options);

}  // namespace skyswing
