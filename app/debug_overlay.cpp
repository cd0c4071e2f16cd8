#include "app/debug_overlay.h"

#include <cmath>
#include <cstdio>

#include "flow/game_manager.h"
#include "flow/speed_state.h"
#include "player/player.h"

namespace skyswing {

void DebugOverlay::Draw(platform::DebugDraw& draw) {
    char line[96];
    const Player* p = scene_.FindObjectOfType<Player>();
    if (!p) return;
    const platform::Vec2 pos = p->transform().position().XY();
    // The sweep as the runner casts it: every whole angle, each ray as long as the rope's range.
    for (int a = p->maxShootAngle; a > p->minShootAngle; --a) {
        const float rad = static_cast<float>(a) * platform::kDegToRad;
        const platform::Vec2 end = pos + platform::Vec2{std::cos(rad), std::sin(rad)} * p->ropeRange;
        draw.Line(pos, end, {0.18f, 0.89f, 0.9f, 0.25f});
    }
    draw.Line(pos, pos + platform::Vec2{0, -2.4f}, {1, 0.9f, 0.2f, 0.9f});
    if (!IsZero(p->target)) draw.Circle(platform::Vec3(p->target), 0.6f, {1, 0.24f, 0.67f, 1});
    const float speed = p->_velocity;
    std::snprintf(line, sizeof line, "band %s  rope %s  section %d", SpeedStateName(SpeedStateOf(speed)),
                  p->ropeActive ? "on" : "off", p->currentSection);
    draw.Text(line);
    if (const auto* gm = scene_.FindObjectOfType<GameManager>()) {
        // At 1x the timer keeps running down below zero and means nothing: it is not shown.
        if (gm->multiplier > 1)
            std::snprintf(line, sizeof line, "multiplier %.0fx  timer %.1f", static_cast<double>(gm->multiplier),
                          static_cast<double>(gm->timer));
        else
            std::snprintf(line, sizeof line, "multiplier 1x  timer off");
        draw.Text(line);
    }
}

}  // namespace skyswing
