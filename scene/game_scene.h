#pragma once
// Assembles the game's scene in code: the named objects, the character, the rope, the camera,
// the UI and the level spawner, with their tuning values.
#include <string>

#include "platform/scene/scene.h"
#include "scene/audio_builder.h"

namespace skyswing {

struct GameSceneOptions {
    std::string sectionsDir;  // where the section maps are; empty for the shipped ones
    AudioOptions audio{};
};

// Returns false (having logged why) when the content cannot make a playable level.
bool BuildGameScene(platform::Scene& scene, const GameSceneOptions& options);

// The shipped section maps' folder.
std::string DefaultSectionsDir();

}  // namespace skyswing
