#pragma once
// The player's own record: one "Run Summary" record per finished run (score, seconds alive,
// kills, coins and the outfit worn), which `skyswing --stats` adds up. Sits beside the
// statistics on "GameOverTracker".
#include <cstddef>

#include "platform/scene/component.h"

namespace skyswing {

class Player;
class GameManager;
class AnalyticsScript;

class RunRecord : public platform::Component {
public:
    platform::Handle<Player> player;
    platform::Handle<GameManager> manager;
    platform::Handle<AnalyticsScript> statistics;

    void Update() override;

private:
    void Send();

    bool running_ = false;
    float secondsAlive_ = 0;
    std::size_t killFramesAtStart_ = 0;
    float coinsAtStart_ = 0;
    std::size_t deathsSeen_ = 0;
};

}  // namespace skyswing
