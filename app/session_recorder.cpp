/*
 * Samples the game in LateUpdate: it spots where a run begins, keeps peaks and times while the run
 * is live, and works out how many sections were placed before each death. Start looks the sources
 * up once, and Summary joins the sampled values with counters that the player, spawner, wallet and
 * tally hold themselves. Player and manager are required; a missing spawner, wallet or tally
 * counts as 0.
 */
#include "app/session_recorder.h"

#include <algorithm>

#include "enemies/destruction_tally.h"
#include "flow/game_manager.h"
#include "flow/speed_state.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"
#include "shop/currency_manager.h"
#include "world/environment_spawning.h"

namespace skyswing {

void SessionRecorder::Start() {
    player_ = scene().FindObjectOfType<Player>();
    manager_ = scene().FindObjectOfType<GameManager>();
    spawner_ = scene().FindObjectOfType<EnvironmentSpawning>();
    wallet_ = scene().FindObjectOfType<CurrencyManager>();
}

void SessionRecorder::LateUpdate() {
    if (!player_ || !manager_) return;
    const bool live = manager_->gameStarted && player_->playerAlive;
    const int placed = spawner_ ? spawner_->sectionsSpawned() : 0;
    // Only the change from not live to live counts as a run. The spawner's count is stored as a
    // base for later deaths: 12 here and 19 at the death give 7 sections.
    if (live && !running_) {
        ++runs_;
        sectionsAtRunStart_.push_back(placed);
    }
    running_ = live;
    const auto& deaths = player_->counters().deaths;
    // Has to come before the return below, because a player who has just died is no longer live.
    // deathsSeen_ carries over between frames, so each death gets one entry, at its own index.
    for (; deathsSeen_ < deaths.size(); ++deathsSeen_)
        sectionsPerRun_.push_back(placed - (sectionsAtRunStart_.empty() ? 0 : sectionsAtRunStart_.back()));
    if (!live) return;
    maxSpeed_ = std::max(maxSpeed_, player_->_velocity);
    maxDistance_ = std::max(maxDistance_, manager_->playerDistanceScore);
    maxMultiplier_ = std::max(maxMultiplier_, manager_->multiplier);
    const float speed = player_->_velocity;
    band_[static_cast<std::size_t>(SpeedStateOf(speed))] += time().deltaTime;
    // The multiplier is cut to a whole step and held within 1 to 5 before it indexes: 2.7 adds to
    // atStep_[1], 6 to atStep_[4].
    atStep_[std::clamp(static_cast<int>(manager_->multiplier), 1, 5) - 1] += time().deltaTime;
}

nlohmann::json SessionRecorder::Summary() const {
    nlohmann::json s;
    // Without both, the result is a null JSON value, not an object of zeros.
    if (!player_ || !manager_) return s;
    const auto& c = player_->counters();
    s["max_speed"] = maxSpeed_;
    s["distance_score"] = maxDistance_;
    s["landings"] = c.landings;
    s["max_multiplier"] = maxMultiplier_;
    s["best_score"] = manager_->HighScore;
    s["swings"] = c.swings;
    s["flips"] = c.flips;
    s["time_in_band"] = {{"Low", band_[0]}, {"Med", band_[1]}, {"High", band_[2]}};
    s["runs"] = runs_;
    const DestructionTally* tally = DestructionTally::In(scene());
    s["kills"] = tally ? tally->kills : 0;
    s["crashes"] = tally ? tally->crashes : 0;
    s["glass_broken"] = tally ? tally->glassBroken : 0;
    s["time_at_multiplier"] = {{"1x", atStep_[0]}, {"2x", atStep_[1]}, {"3x", atStep_[2]}, {"4x", atStep_[3]}, {"5x", atStep_[4]}};
    s["sections_spawned"] = spawner_ ? spawner_->sectionsSpawned() : 0;
    s["coins_banked"] = wallet_ ? wallet_->coinsBanked() : 0;
    nlohmann::json deaths = nlohmann::json::array();
    for (std::size_t i = 0; i < c.deaths.size(); ++i) {
        const auto& d = c.deaths[i];
        deaths.push_back({{"cause", d.cause},
                          {"x", d.x},
                          {"section", d.section},
                          {"sections", i < sectionsPerRun_.size() ? sectionsPerRun_[i] : 0},
                          {"score", d.score},
                          {"seconds", d.seconds}});
    }
    s["deaths"] = deaths;
    return s;
}

}  // namespace skyswing
