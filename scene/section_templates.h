#pragma once
// Turns section maps into object templates the spawner can copy.
#include <memory>
#include <vector>

#include "platform/scene/scene.h"
#include "world/section_map.h"

namespace skyswing {

class TemplateStore;

// A template building one section: its root carries SectionDeletion; every shape becomes a child
// with its tag, collider (triggers on their own layer) and look; the spawner trigger carries a
// SectionIdentifier; the coin and drone points become children of "CoinSpawner"/"DroneSpawner",
// which place copies of the store's "Coin" and "Drone" templates when the section starts.
[[nodiscard]] std::unique_ptr<platform::ObjectTemplate> MakeSectionTemplate(world::SectionMap map,
                                                                           const TemplateStore* store = nullptr);

}  // namespace skyswing
