#pragma once
// Play statistics: on every frame in which the character is not alive it sends ten events, and
// two more when the application quits, through the analytics sink. It lives on
// "GameOverTracker", where the character and the kill code find it.
//
// The lists are kept as counts and totals (SummedList): the sums they feed come out the same as
// walking every entry, while a frame's work and the memory stay flat over hours of play.
//
// The game manager's end-of-run bookkeeping clears the score and the distance in the very step
// the character dies, before any not-alive frame. So the events report the run's score and
// distance as they stood on its last live frame, not the cleared zeros.
#include <cstdint>

#include "platform/scene/component.h"
#include "stats/summed_list.h"

namespace skyswing {

class Player;
class GameManager;

class AnalyticsScript : public platform::Component {
public:
    platform::Handle<Player> player;
    platform::Handle<GameManager> manager;

    std::int32_t enemyKillCount = 0;
    bool hasKilled = false;
    // Appended to by the character at every section-spawner contact: the game manager's coinCount.
    SummedList coinsPerRun;

    // For the kill code, on every drone it destroys: sets `enemyKillCount` to 1 and `hasKilled`.
    void RecordKill() {
        enemyKillCount = 1;
        hasKilled = true;
    }

    // Adds the lists' full totals to their sums again, as on every not-alive frame.
    void ListSum();

    // Runs every frame; sends the ten events while the character is not alive and adds up the
    // frame's time by what the character is doing (scaled time: nothing grows while paused).
    void Update() override;
    // Notes the run's score and distance once the manager has counted the frame's points.
    void LateUpdate() override;
    void OnApplicationQuit() override;

    // Read-outs for the player's own record and for tests.
    [[nodiscard]] float TimeSpentRunning() const { return timeSpentRunning; }
    [[nodiscard]] float TimeSpentSwinging() const { return timeSpentSwinging; }
    [[nodiscard]] float TimeSpentFreeFalling() const { return timeSpentFreeFalling; }
    // Frames in which a kill was noted since launch (one entry of the multiplier list each).
    [[nodiscard]] std::size_t KillFrames() const { return multiplierList.size(); }

private:
    void SendDeathEvents();

    float timeSpentRunning = 0;
    float timeSpentSwinging = 0;
    float timeSpentFreeFalling = 0;
    float buttonHeldTime = 0;
    float buttonHeldTimeSum = 0;
    float multiplierSum = 0;
    float distanceSum = 0;
    float restartCount = 0;
    float restartsSum = 0;
    float coinsPerRunSum = 0;
    int runScore_ = 0;
    int runDistance_ = 0;
    SummedList restartList;
    SummedList distanceList;
    SummedList multiplierList;
    SummedList buttonHeldTimeList;
};

}  // namespace skyswing
