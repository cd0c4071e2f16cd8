/*
 * Measures how often the built-in player gets across each section of the level when it enters at
 * set speeds. CheckSections reads the section names from a probe scene, then plays every section
 * in three speed bands, with a new scene for each try. Try returns an empty text for a crossing or
 * the cause of the failure, and these are counted per band. AllCrossed and WriteSectionTable then
 * judge and print the counts.
 */
#include "app/section_check.h"

#include <cstdio>
#include <ostream>

#include "app/autoplayer.h"
#include "flow/game_manager.h"
#include "platform/core/tasks.h"
#include "platform/loop/drivers.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "world/environment_spawning.h"

namespace skyswing {
namespace {

constexpr const char* kBandNames[3] = {"Low", "Med", "High"};
// Entry speeds per band, inside the band's limits (at most 35, 35 to 65, above 65).
constexpr float kBandSpeeds[3][2] = {{22, 34}, {38, 62}, {67, 78}};
// Where the first section lies (its origin is placed at x 105; it covers 200 units from x -5).
constexpr float kSectionEnd = 105 + 90;
// Crossed: past the section's end and onto the next one's entry, still alive.
constexpr float kCrossedX = kSectionEnd + 12;
constexpr double kStartLimit = 8;   // seconds for the menu and the countdown
constexpr double kCrossLimit = 20;  // seconds for the section itself

// One try: the section at `index` first, the runner set off at `speed`. The failure's cause, or
// empty when it crossed.
std::string Try(const SectionCheckOptions& options, int index, float speed, std::uint64_t seed) {
    // A scene of its own per try keeps anything from carrying over, and the given seed sets its
    // chance.
    platform::Scene scene(seed);
    GameSceneOptions sceneOptions;
    sceneOptions.sectionsDir = options.sectionsDir;
    sceneOptions.audio.music = sceneOptions.audio.effects = false;
    if (!BuildGameScene(scene, sceneOptions)) return "unplayable";
    auto* spawner = scene.FindObjectOfType<EnvironmentSpawning>(true);
    // The spawner is given one more than the index into its prefabs, so the first section, index
    // 0, is asked for as 1.
    spawner->firstSectionToSpawn = index + 1;
    scene.CreateObject("Autoplay").AddComponent<Autoplayer>();
    platform::FrameLoop loop(scene);
    platform::HeadlessDriver driver(loop);
    auto* player = scene.FindObjectOfType<Player>(true);
    auto* manager = scene.FindObjectOfType<GameManager>(true);

    auto running = [&] { return manager->gameStarted && player->playerAlive; };
    // Counts frames at 60 a second instead of reading the scene's clock, so the wait ends after
    // about 480 frames even if game time stands still.
    for (double t = 0; !running(); t += 1.0 / 60) {
        if (t > kStartLimit) return "no start";
        driver.RunFrames(1);
    }
    // Set only once the run is on, so the try begins at the wanted speed, moving level, whatever
    // the start of the run gave the runner.
    if (player->rB) player->rB->SetVelocity({speed, 0});
    const double start = scene.time().time;
    std::string cause;
    while (cause.empty()) {
        driver.RunFrames(1);
        // Death is looked at before distance, so a runner that dies in the frame it passes the
        // line, at x 207, has failed. Leaving the loop with no cause set is what counts as a
        // crossing.
        if (!player->playerAlive) {
            const auto& deaths = player->counters().deaths;
            cause = deaths.empty() ? "ground" : deaths.back().cause;
        } else if (player->transform().position().x >= kCrossedX) {
            break;
        } else if (scene.time().time - start > kCrossLimit) {
            cause = "too slow";
        }
    }
    scene.Quit();
    platform::Tasks::WaitIdle();  // the save worker is done with the scene's store
    return cause;
}

}  // namespace

// Spreads the tries evenly over the band with both ends included: 4 tries in the low band, 22 to
// 34, enter at 22, 26, 30 and 34. A single try takes the middle, 28, which also avoids dividing by
// zero.
float EntrySpeed(int band, int tryIndex, int tries) {
    const float lo = kBandSpeeds[band][0], hi = kBandSpeeds[band][1];
    if (tries <= 1) return (lo + hi) / 2;
    return lo + (hi - lo) * static_cast<float>(tryIndex) / static_cast<float>(tries - 1);
}

std::vector<SectionTally> CheckSections(const SectionCheckOptions& options) {
    std::vector<std::string> names;
    {
        platform::Scene probe(1);
        GameSceneOptions sceneOptions;
        sceneOptions.sectionsDir = options.sectionsDir;
        sceneOptions.audio.music = sceneOptions.audio.effects = false;
        // A scene that can't be built gives an empty list, which AllCrossed counts as a failure.
        if (!BuildGameScene(probe, sceneOptions)) return {};
        for (const auto* tmpl : probe.FindObjectOfType<EnvironmentSpawning>(true)->prefabs) names.push_back(tmpl->name);
        probe.Quit();
        platform::Tasks::WaitIdle();
    }
    std::vector<SectionTally> tallies;
    for (int index = 0; index < static_cast<int>(names.size()); ++index) {
        SectionTally tally{names[static_cast<std::size_t>(index)], {}};
        for (int band = 0; band < 3; ++band) {
            BandTally& b = tally.bands[static_cast<std::size_t>(band)];
            for (int i = 0; i < options.tries; ++i) {
                // The seed depends only on the section, band and try, so a failed try can be
                // played again exactly: section 2, band 1, try 3 has seed 2104.
                const std::uint64_t seed = 1000u * static_cast<std::uint64_t>(index) + 100u * static_cast<std::uint64_t>(band) +
                                           static_cast<std::uint64_t>(i) + 1;
                const std::string cause = Try(options, index, EntrySpeed(band, i, options.tries), seed);
                ++b.tries;
                if (cause.empty()) ++b.crossed;
                else ++b.failures[cause];
            }
        }
        tallies.push_back(std::move(tally));
    }
    return tallies;
}

// Every band of every section has to reach the share by itself; a good band does not make up for a
// poor one.
bool AllCrossed(const std::vector<SectionTally>& tallies, double share) {
    for (const auto& t : tallies)
        for (const auto& b : t.bands)
            if (b.Share() < share) return false;
    return !tallies.empty();
}

void WriteSectionTable(std::ostream& out, const std::vector<SectionTally>& tallies) {
    out << "| section | " << kBandNames[0] << " | " << kBandNames[1] << " | " << kBandNames[2] << " | failures |\n"
        << "|---|---|---|---|---|\n";
    for (const auto& t : tallies) {
        out << "| " << t.name;
        std::map<std::string, int> failures;
        for (const auto& b : t.bands) {
            char share[16];
            // Rounded for reading only: 99.6 prints as 100%, while AllCrossed compares the exact
            // share.
            std::snprintf(share, sizeof share, "%.0f%%", 100 * b.Share());
            out << " | " << share;
            // The last column adds up the three bands, so 2 deaths of one cause in the low band
            // and 1 in the high band show as 3. The map lists the causes in alphabetical order.
            for (const auto& [cause, n] : b.failures) failures[cause] += n;
        }
        out << " | ";
        if (failures.empty()) out << "none";
        bool first = true;
        for (const auto& [cause, n] : failures) {
            out << (first ? "" : ", ") << cause << " " << n;
            first = false;
        }
        out << " |\n";
    }
}

}  // namespace skyswing
