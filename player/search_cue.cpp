/*
 * Reads the player's state late in the frame and, while a held button has nothing to attach to,
 * moves a reticle along an arc around the runner.
 */
#include "player/search_cue.h"

#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "player/player.h"

namespace skyswing {

bool SearchCue::Searching(const Player& p) {
    // The same test Swing makes before attaching: an anchor level with or behind the runner does
    // not count.
    const bool anchorAhead = !IsZero(p.target) && p.target.x > p.transform().position().x;
    return p.playerAlive && p.buttonDown && !p.ropeActive && !anchorAhead;
}

void SearchCue::LateUpdate() {
    if (!player || !sprite) return;
    const bool show = Searching(*player);
    sprite->SetEnabled(show);
    if (!show) return;
    // Back and forth across the sweep, from its most forward angle up to straight ahead-and-up.
    const double phase = std::fmod(time().time / scanSeconds, 2.0);
    // A phase from 1 to 2 runs backwards: with scanSeconds at 0.5, time 0.75 gives phase 1.5 and t
    // 0.5.
    const float t = static_cast<float>(phase < 1 ? phase : 2 - phase);
    const float lo = static_cast<float>(player->minShootAngle + 1), hi = static_cast<float>(player->maxShootAngle);
    const float a = (lo + (hi - lo) * t) * platform::kDegToRad;
    const float r = player->ropeRange * reachShare;
    const platform::Vec3 at = player->transform().position();
    transform().SetPosition({at.x + std::cos(a) * r, at.y + std::sin(a) * r, 0});
}

}  // namespace skyswing
