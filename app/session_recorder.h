#pragma once
// Watches a session from outside the game's components and summarises it as JSON: how fast,
// how far, how many swings, flips and runs, and how each run ended.
#include <nlohmann/json.hpp>

#include "platform/scene/component.h"

namespace skyswing {

class Player;
class GameManager;
class EnvironmentSpawning;
class CurrencyManager;

class SessionRecorder : public platform::Component {
public:
    void Start() override;
    void LateUpdate() override;
    // The game's part of the summary (the driver adds frames, steps and timings).
    [[nodiscard]] nlohmann::json Summary() const;

private:
    platform::Handle<Player> player_;
    platform::Handle<GameManager> manager_;
    platform::Handle<EnvironmentSpawning> spawner_;
    platform::Handle<CurrencyManager> wallet_;
    float maxSpeed_ = 0;
    int maxDistance_ = 0;
    float maxMultiplier_ = 1;
    double band_[3] = {0, 0, 0};
    double atStep_[5] = {0, 0, 0, 0, 0};  // seconds of run at each multiplier step, 1x to 5x
    int runs_ = 0;
    bool running_ = false;
    std::vector<int> sectionsAtRunStart_;
    std::vector<int> sectionsPerRun_;
    std::size_t deathsSeen_ = 0;
};

}  // namespace skyswing
