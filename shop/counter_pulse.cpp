/*
 * Watches the wallet's banked count in LateUpdate and restarts a countdown when it differs. The
 * size is worked out from the one kept at Start, not from the current one, so pulses do not add
 * up.
 */
#include "shop/counter_pulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "shop/currency_manager.h"

namespace skyswing {

void CounterPulse::Start() {
    if (auto* rt = gameObject().GetComponent<platform::RectTransform>()) size_ = rt->sizeDelta;
    if (CurrencyManager::Instance) banked_ = CurrencyManager::Instance->coinsBanked();
}

void CounterPulse::LateUpdate() {
    auto* rt = gameObject().GetComponent<platform::RectTransform>();
    if (!rt || !CurrencyManager::Instance) return;
    if (const int banked = CurrencyManager::Instance->coinsBanked(); banked != banked_) {
        banked_ = banked;
        left_ = seconds;
    }
    left_ = std::max(0.0f, left_ - time().unscaledDeltaTime);
    // Half a sine wave: with 0.125 of 0.25 seconds left it peaks at 1, giving 1.35 times the size.
    const float swell = left_ > 0 ? std::sin(std::numbers::pi_v<float> * (1 - left_ / seconds)) : 0.0f;
    rt->sizeDelta = size_ * (1 + growth * swell);
}

}  // namespace skyswing
