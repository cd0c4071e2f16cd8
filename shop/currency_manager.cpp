/*
 * Adding and detracting both end in Changed, which puts the new balance in the save table before
 * handing it to the manager for display.
 */
#include "shop/currency_manager.h"

#include "flow/game_manager.h"
#include "save/simple_save.h"

namespace skyswing {

CurrencyManager* CurrencyManager::Instance = nullptr;

void CurrencyManager::AddCoin() {
    coinCount += 1;
    ++coinsBanked_;
    Changed();
}

void CurrencyManager::DetractCoins(float detractAmount) {
    coinCount -= detractAmount;
    Changed();
}

void CurrencyManager::Changed() {
    save::SimpleSave::Save("CoinCount", NumberText(coinCount));
    if (manager) manager->UpdateCoinUI(coinCount);
}

}  // namespace skyswing
