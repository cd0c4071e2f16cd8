/*
 * Gathers play statistics frame by frame and sends them as custom events: a batch from Update when
 * it finds the player not alive, and two averages when the application quits. Update feeds the
 * timers and lists, while LateUpdate keeps the score and distance for the batch to report. Both do
 * nothing without a player and a manager.
 */
#include "stats/analytics_script.h"

#include <cmath>

#include "flow/game_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/transform.h"
#include "player/player.h"

namespace skyswing {
namespace {

// Each event carries one key with one number; a float widens to double without loss.
void Send(const char* name, const char* key, double value) { platform::Analytics::CustomEvent(name, {{key, value}}); }

// Halves go to the even neighbour (6.5 gives 6, 7.5 gives 8): the default rounding mode.
std::int32_t RoundHalfEven(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

void AnalyticsScript::ListSum() {
    buttonHeldTimeSum += buttonHeldTimeList.total();
    multiplierSum += multiplierList.total();
    coinsPerRunSum += coinsPerRun.total();
}

void AnalyticsScript::Update() {
    if (!player || !manager) return;
    const float dt = time().deltaTime;
    if (!player->playerAlive) {
        ListSum();
        // The distance kept by LateUpdate on the last frame the player was alive, not the
        // manager's present one.
        distanceList.push_back(static_cast<float>(runDistance_));
        restartCount += 1;
        restartList.push_back(restartCount);
        SendDeathEvents();
    }
    // Free fall needs neither rope nor floor. With both at once, the swinging and the running
    // timer each grow by the frame's time.
    if (!player->ropeActive && !player->onFloor) timeSpentFreeFalling += dt;
    if (player->ropeActive) timeSpentSwinging += dt;
    if (player->onFloor) timeSpentRunning += dt;
    // Lowering the flag once the multiplier is stored keeps the same kill from being listed again
    // next frame.
    if (hasKilled) {
        multiplierList.push_back(manager->multiplier);
        hasKilled = false;
    }
    if (player->buttonHeld) {
        buttonHeldTime += dt;
    } else {
        buttonHeldTimeList.push_back(buttonHeldTime);
        buttonHeldTime = 0;
    }
}

void AnalyticsScript::LateUpdate() {
    // Stopping here once the player is dead preserves the run's last values, even if the manager's
    // change afterwards.
    if (!player || !manager || !player->playerAlive) return;
    runScore_ = manager->score;
    runDistance_ = manager->playerDistanceScore;
}

void AnalyticsScript::SendDeathEvents() {
    // Divisions by an empty list's count give not-a-number and go out as such; only the
    // multiplier's average guards against it.
    const auto count = [](const SummedList& list) { return static_cast<float>(list.size()); };
    // Rounded after the division: x at 130 gives 6.5 and is sent as 6, x at 150 gives 7.5 and is
    // sent as 8.
    Send("Death Position", "Position", RoundHalfEven(player->transform().position().x / 20));
    Send("Total Score", "Score", runScore_);
    Send("Last Section", "Section", player->currentSection);
    Send("Average Swing Button Time", "Average Time", buttonHeldTimeSum / count(buttonHeldTimeList));
    Send("Multiplier Average", "Multiplier", multiplierList.empty() ? 0.0f : multiplierSum / count(multiplierList));
    Send("Enemy Kill Count", "Killed Enemies", enemyKillCount);
    Send("Time Spent Running", "Time Running", timeSpentRunning);
    Send("Time Spent Swinging", "Time Swinging", timeSpentSwinging);
    Send("Time Spent Free Falling", "Time Fre Falling", timeSpentFreeFalling);
    Send("Average Coins Per Run", "Coins Per Run", coinsPerRunSum / count(coinsPerRun));
}

void AnalyticsScript::OnApplicationQuit() {
    // ListSum leaves these two lists out, so their totals are added here, before the averages that
    // need them.
    distanceSum += distanceList.total();
    restartsSum += restartList.total();
    Send("Distance Traveled", "Average Distance", distanceSum / static_cast<float>(distanceList.size()));
    Send("Restarts", "Average Restarts", restartsSum / static_cast<float>(restartList.size()));
}

}  // namespace skyswing
