#pragma once
// Places the endless row of sections: the first at start and at every reset, then one more
// each time the character passes a section's spawner trigger.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

class EnvironmentSpawning : public platform::Component {
public:
    int firstSectionToSpawn = 1;
    int wallSpacing = 200;
    std::vector<const platform::ObjectTemplate*> prefabs;
    platform::Handle<platform::GameObject> firstSection;
    platform::Handle<platform::GameObject> nextWall;
    platform::Handle<platform::GameObject> lastWall;
    platform::Handle<platform::GameObject> deleteWall;
    bool cooldown = false;
    static constexpr int kFirstPreviousRand = 0;  // what a fresh spawner takes as the last draw
    int previousRand = kFirstPreviousRand;

    void Start() override;
    void initiate();
    void SpawnWall();
    void ResetLevel();
    void DeleteWall();
    // Draws as a spawner in a fresh scene does: no memory of the last section drawn, no cooldown.
    // For a course laid out again from its start (see RestartCourse).
    void ForgetDraws();

    // Sections placed by SpawnWall since the scene started; read by the session summary.
    [[nodiscard]] int sectionsSpawned() const { return sectionsSpawned_; }

private:
    platform::Routine Cooldown();
    void SetLastWall(platform::GameObject& section);
    int sectionsSpawned_ = 0;
    int cooldownRoutine_ = 0;
    // Where the last section stood: a section can retire before the next one is placed after it.
    platform::Vec3 lastWallPosition_{105, 0, 0};
};

// The template index that follows a draw, so no template comes twice in a row. With a single
// template there is nothing else to take, and it repeats.
[[nodiscard]] int AvoidRepeat(int index, int previous, int count);

// Lays out the course of `seed` from its start at the next level reset: the scene's streams and
// every spawner's draws begin again as in a scene made with that seed. Between runs only.
void RestartCourse(platform::Scene& scene, std::uint64_t seed);

}  // namespace skyswing
