#pragma once
// The scene's breakable things: the drone template ("Drone", copied into "DroneInstances" by the
// sections' drone spawners), the character's damage radius, and the pieces of glass panes.
#include <memory>

#include "platform/scene/scene.h"

namespace skyswing {

class DestrucibleSprite;

inline constexpr const char* kDroneTemplateName = "Drone";

// Which layers drones and the damage radius meet.
void SetUpEnemyLayers(platform::Scene& scene);
[[nodiscard]] std::unique_ptr<platform::ObjectTemplate> MakeDroneTemplate();
// A trigger child of the character that grows with its speed.
platform::GameObject& AddDamageRadius(platform::Scene& scene, platform::GameObject& player);
// Shards for a pane `size` big, waiting inactive under it, and how they fly.
void AddGlassShards(platform::Scene& scene, platform::GameObject& pane, DestrucibleSprite& glass, platform::Vec2 size);

}  // namespace skyswing
