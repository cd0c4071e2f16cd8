#include "scene/game_scene.h"

namespace skyswing {

bool BuildGameScene(platform::Scene& scene, const GameSceneOptions&) {
    scene.CreateObject("Main Camera");
    return true;
}

}  // namespace skyswing
