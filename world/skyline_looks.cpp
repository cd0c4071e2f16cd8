#include "world/skyline_looks.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "platform/render/backdrop_sprite.h"
#include "player/player.h"

namespace skyswing {
namespace {
// The incoming look draws above the one it replaces while it fades in.
constexpr int kAbove = 100;
}  // namespace

void SkylineLooks::Start() { Show(0); }

void SkylineLooks::Update() {
    if (!manager || !player || looks.empty()) return;
    const int count = static_cast<int>(looks.size());
    if (incoming_ >= 0) {
        faded_ += time().deltaTime;
        if (faded_ >= fadeSeconds) Show(incoming_);
        else SetAlpha(incoming_, faded_ / fadeSeconds, kAbove);
        return;
    }
    // While the character is down the look holds; the next run snaps back to the first.
    if (!player->playerAlive) return;
    const int wanted = (std::max(0, manager->playerDistanceScore) / std::max(1, distancePerLook)) % count;
    if (wanted == shown_) return;
    if (manager->playerDistanceScore < distancePerLook) {
        Show(wanted);
        return;
    }
    incoming_ = wanted;
    faded_ = 0;
    SetAlpha(incoming_, 0, kAbove);
}

void SkylineLooks::Show(int look) {
    for (int i = 0; i < static_cast<int>(looks.size()); ++i) SetAlpha(i, i == look ? 1.0f : 0.0f, 0);
    shown_ = look;
    incoming_ = -1;
}

void SkylineLooks::SetAlpha(int look, float alpha, int orderShift) {
    if (!looks[look]) return;
    looks[look]->ForEachComponentInChildren<platform::BackdropSprite>([&](platform::BackdropSprite& sprite) {
        sprite.color.a = alpha;
        sprite.sortingOrder = sprite.sortingOrder % kAbove + orderShift;
    });
}

}  // namespace skyswing
