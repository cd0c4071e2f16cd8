#pragma once
// What a kill is worth, whichever way the drone was destroyed: the statistics flags, then one
// multiplier step up and 10 points times the raised multiplier (with its popup).
#include "platform/scene/scene.h"

namespace skyswing {

class GameManager;
class AnalyticsScript;

// Without a manager the statistics are still set and no points are given.
void ScoreKill(platform::Scene& scene, GameManager* manager, AnalyticsScript* analytics);
// The statistics component on "GameOverTracker", or none.
[[nodiscard]] AnalyticsScript* FindAnalytics(const platform::Scene& scene);

}  // namespace skyswing
