#include "world/placement_spawning.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace skyswing {

int PlacementCount(platform::Random& random, int upperBound, int points) {
    const int drawn = upperBound <= 1 ? 1 : random.Range(1, upperBound);
    return std::min(drawn, points);
}

void PlacementSpawner::Place(const platform::ObjectTemplate* tmpl, const char* holderName,
                             platform::Handle<platform::GameObject>& holder, int keepFree) {
    for (platform::GameObject* child : gameObject().children()) spawnPoints.emplace_back(child);
    const int n = static_cast<int>(spawnPoints.size());
    holder = scene().Find(holderName);
    // A missing template was reported by the store already; a section without points is a
    // content fault worth a line, and neither stops the section from playing.
    if (!tmpl) return;
    if (n == 0) {
        platform::Log::Info(gameObject().name() + " has no placement points; nothing placed");
        return;
    }
    const int count = PlacementCount(scene().levelRandom(), n - keepFree, n);
    for (int i = 0; i < count; ++i) {
        const int index = scene().levelRandom().Range(0, static_cast<int>(spawnPoints.size()));
        const platform::Vec3 at = spawnPoints[static_cast<std::size_t>(index)]->transform().position();
        scene().Instantiate(*tmpl, at, {}, holder.Get());
        spawnPoints.erase(spawnPoints.begin() + index);
    }
}

}  // namespace skyswing
