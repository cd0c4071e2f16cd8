#pragma once
// A section's coin and drone spawners. When the section's copy starts, each puts a random
// number of template copies on randomly chosen placement points (the direct children of its
// own object), at most one per point. The copies go under a scene-wide holder, not under the
// section, so they outlive it and go together when the character is reset.
#include <vector>

#include "platform/core/random.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

// How many copies go down on `points` points: a draw from 1 up to `upperBound` (excluded), 1
// when the bound is 1 or less, and never more than there are points (none without points).
[[nodiscard]] int PlacementCount(platform::Random& random, int upperBound, int points);

// What the twins share; they differ in their template, their holder and the count rule.
class PlacementSpawner : public platform::Component {
public:
    platform::recycled::Vector<platform::Handle<platform::GameObject>> spawnPoints;  // filled as a section starts

protected:
    // Gathers the points, finds the holder by name, then copies `tmpl` onto `n - keepFree`
    // as the count's upper bound, where n is the number of points.
    void Place(const platform::ObjectTemplate* tmpl, const char* holderName,
               platform::Handle<platform::GameObject>& holder, int keepFree);
};

class CoinSpawning : public PlacementSpawner {
public:
    const platform::ObjectTemplate* coins = nullptr;
    platform::Handle<platform::GameObject> coinsParent;
    // 1 to n - 1 coins.
    void Start() override { Place(coins, "CoinInstances", coinsParent, 0); }
};

class DroneSpawning : public PlacementSpawner {
public:
    const platform::ObjectTemplate* drone = nullptr;
    platform::Handle<platform::GameObject> dronesParent;
    // 1 to n - 2 drones (1 with 2 points).
    void Start() override { Place(drone, "DroneInstances", dronesParent, 1); }
};

}  // namespace skyswing
