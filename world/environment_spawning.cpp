/*
 * Lays sections in a row, each `wallSpacing` to the right of the last, whose handle and position
 * are remembered for the next. Templates come from the level's random stream, and a cooldown
 * ignores further spawn calls for two seconds. A reset destroys the sections and spray marks, then
 * places a first section again.
 */
#include "world/environment_spawning.h"

#include "platform/core/log.h"
#include "world/section_deletion.h"

namespace skyswing {

int AvoidRepeat(int index, int previous, int count) {
    // With four templates, a repeated 1 becomes 2 and a repeated 3, having no successor, becomes
    // 2.
    if (index != previous || count < 2) return index;
    return index == count - 1 ? index - 1 : index + 1;
}

void EnvironmentSpawning::Start() { initiate(); }

void EnvironmentSpawning::initiate() {
    if (prefabs.empty()) return;
    // The setting counts from 1. Zero or less gives the first template, and 5 with four templates
    // wraps to the first.
    const std::size_t index = static_cast<std::size_t>(std::max(firstSectionToSpawn - 1, 0)) % prefabs.size();
    platform::GameObject& copy = scene().Instantiate(*prefabs[index], {105, 0, 0});
    firstSection = copy;
    if (auto* deletion = copy.GetComponent<SectionDeletion>()) deletion->shouldDespawn = false;
    SetLastWall(copy);
}

void EnvironmentSpawning::SetLastWall(platform::GameObject& section) {
    lastWall = section;
    lastWallPosition_ = section.transform().position();
}

void EnvironmentSpawning::SpawnWall() {
    if (cooldown || prefabs.empty()) return;
    cooldown = true;
    const int count = static_cast<int>(prefabs.size());
    const int index = AvoidRepeat(scene().levelRandom().Range(0, count), previousRand, count);
    const platform::ObjectTemplate& tmpl = *prefabs[static_cast<std::size_t>(index)];
    platform::GameObject& copy = scene().Instantiate(tmpl);
    copy.SetParent(&gameObject(), true);
    nextWall = copy;
    // The stored position stands in once the last section is gone. After a first section at 105, a
    // spacing of 200 puts the next at 305.
    const platform::Vec3 last = lastWall ? lastWall->transform().position() : lastWallPosition_;
    copy.transform().SetPosition({last.x + static_cast<float>(wallSpacing), last.y, 0});
    SetLastWall(copy);
    ++sectionsSpawned_;
    cooldownRoutine_ = StartRoutine(Cooldown());
    previousRand = index;
}

platform::Routine EnvironmentSpawning::Cooldown() {
    co_await platform::WaitSeconds{2};
    cooldown = false;
}

void EnvironmentSpawning::ResetLevel() {
    const auto sections = scene().FindObjectsOfType<SectionDeletion>();
    platform::Log::Debug("Found " + std::to_string(sections.size()) + " instances with this script attached");
    for (auto* s : sections) scene().Destroy(s->gameObject());
    for (auto* mark : scene().FindGameObjectsWithTag("Spray")) scene().Destroy(*mark);
    initiate();
}

void EnvironmentSpawning::ForgetDraws() {
    // A routine left running would clear the flag in the middle of a later cooldown.
    StopRoutine(cooldownRoutine_);
    cooldown = false;
    previousRand = kFirstPreviousRand;
}

void RestartCourse(platform::Scene& scene, std::uint64_t seed) {
    scene.Reseed(seed);
    for (auto* spawner : scene.FindObjectsOfType<EnvironmentSpawning>(true)) spawner->ForgetDraws();
}

void EnvironmentSpawning::DeleteWall() {
    // Destroys the section remembered by the previous call, then remembers the current last one
    // for the next.
    if (deleteWall) scene().Destroy(*deleteWall);
    deleteWall = lastWall;
}

}  // namespace skyswing
