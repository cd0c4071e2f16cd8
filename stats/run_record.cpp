#include "stats/run_record.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/core/preferences.h"
#include "player/player.h"
#include "stats/analytics_script.h"
#include "shop/currency_manager.h"
#include "stats/play_record.h"

namespace skyswing {
namespace {
// The wallet counts a coin as it is picked up; the manager's copy only when the run is banked.
float Coins(const GameManager& manager) {
    return CurrencyManager::Instance ? CurrencyManager::Instance->coinCount : manager.coinCount;
}
}  // namespace

void RunRecord::Update() {
    if (!player || !manager) return;
    const bool live = manager->gameStarted && player->playerAlive;
    if (live && !running_) {
        secondsAlive_ = 0;
        killFramesAtStart_ = statistics ? statistics->KillFrames() : 0;
        coinsAtStart_ = Coins(*manager);
    }
    running_ = live;
    if (live) secondsAlive_ += time().deltaTime;
    // A run is over when the character notes its death; its score is the one it died with.
    if (player->counters().deaths.size() > deathsSeen_) {
        deathsSeen_ = player->counters().deaths.size();
        Send();
    }
}

void RunRecord::Send() {
    const auto& death = player->counters().deaths.back();
    const std::size_t kills = statistics ? statistics->KillFrames() - killFramesAtStart_ : 0;
    const std::string outfit = platform::Preferences::GetString("headSkin", "Default") + " / " +
                               platform::Preferences::GetString("bodySkin", "Default") + " / " +
                               platform::Preferences::GetString("legsSkin", "Default");
    platform::Analytics::Record(kRunSummaryEvent,
                                {{"Score", death.score},
                                 {"Seconds Alive", secondsAlive_},
                                 {"Kills", static_cast<double>(kills)},
                                 {"Coins", std::max(0.0f, Coins(*manager) - coinsAtStart_)}},
                                {{"Outfit", outfit}});
}

}  // namespace skyswing
