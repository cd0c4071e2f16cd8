#pragma once
// The wallet: the coin balance across runs, stored in the save table on every change.
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/handle.h"

namespace skyswing {

class GameManager;

class CurrencyManager : public platform::Component {
public:
    static CurrencyManager* Instance;

    float coinCount = 0;
    platform::Handle<platform::GameObject> coinUI;
    platform::Handle<GameManager> manager;

    void OnLoad() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void AddCoin();
    void DetractCoins(float detractAmount);

    // Coins banked since the scene started; read by the session summary.
    [[nodiscard]] int coinsBanked() const { return coinsBanked_; }

private:
    void Changed();
    int coinsBanked_ = 0;
};

}  // namespace skyswing
