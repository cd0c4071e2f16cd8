/*
 * Enters a kill in the statistics and the scene's tally, then scores it through the manager.
 */
#include "enemies/kill.h"

#include "enemies/destruction_tally.h"
#include "flow/game_manager.h"
#include "stats/analytics_script.h"

namespace skyswing {

void ScoreKill(platform::Scene& scene, GameManager* manager, AnalyticsScript* analytics) {
    if (analytics) analytics->RecordKill();
    if (auto* tally = DestructionTally::In(scene)) ++tally->kills;
    if (!manager) return;
    // Step first, points second: a kill at 1x raises it to 2x and pays 20.
    manager->ChangeMultiplier();
    manager->AddBonusPoints(10);
}

AnalyticsScript* FindAnalytics(const platform::Scene& scene) {
    auto* tracker = scene.Find("GameOverTracker");
    return tracker ? tracker->GetComponent<AnalyticsScript>() : nullptr;
}

}  // namespace skyswing
