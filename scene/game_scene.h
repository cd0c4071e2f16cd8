#pragma once
// Assembles the game's scene in code: the named objects, the character, the rope, the camera,
// the UI and the level spawner, with their tuning values.
#include <string>

#include "platform/scene/scene.h"
#include "scene/audio_builder.h"

namespace skyswing {

class Player;

struct GameSceneOptions {
    std::string sectionsDir;  // where the section maps are; empty for the shipped ones
    AudioOptions audio{};
};

// Returns false (having logged why) when the content cannot make a playable level.
bool BuildGameScene(platform::Scene& scene, const GameSceneOptions& options);

// The pieces BuildGameScene is made of, for scenes that need the real runner on a layout of
// their own. The physics step, gravity and which layers meet:
void SetUpPhysics(platform::Scene& scene);
// "Player": the runner's body, animator, damage radius and slipstream, with their tuning, at the
// start point.
platform::GameObject& BuildPlayer(platform::Scene& scene);
// "Rope" (joint, line, reticle) and the search cue, wired to `player`.
platform::GameObject& BuildRope(platform::Scene& scene, Player& player);

// The shipped section maps' folder.
std::string DefaultSectionsDir();

}  // namespace skyswing
