#include "shop/coin_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void CoinLook::Start() {
    phase_ = transform().position().x * 0.37f;
    view_ = scene().FindObjectOfType<ViewBounds>();
}

void CoinLook::LateUpdate() {
    // A session whose frames are never drawn has nothing for it to do: it leaves the walk for good.
    if (!time().framesDrawn) return platform::Component::LateUpdate();
    if (!sprite) return;
    if (view_) {
        const platform::Vec2 at = transform().position().XY();
        const float reach = std::max(size.x, size.y) * (1 + collectGrowth);
        // Coins passed or still ahead sleep until the view gets there, so a long run's trail costs nothing.
        if (view_->SleepWhileBeside(*this, at.x - reach, at.x + reach) || !view_->MayShow(at, reach)) return;
    }
    if (animator && animator->CurrentStateName() == "Collect") {
        const float t = std::min(animator->NormalizedTime(), 1.0f);
        sprite->size = size * (1 + collectGrowth * t);
        sprite->color.a = 1 - t * t;
        return;
    }
    const float angle = 2 * std::numbers::pi_v<float> * turnsPerSecond * static_cast<float>(time().time) + phase_;
    // Edge-on it would vanish; a sliver of rim stays.
    sprite->size = {size.x * std::max(0.12f, std::abs(std::cos(angle))), size.y};
    sprite->flipX = std::cos(angle) < 0;
}

}  // namespace skyswing
