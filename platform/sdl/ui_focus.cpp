/*
 * Rebuilds the list of focusable controls from the scene on each call, so no list can go stale
 * between calls. The one lasting state is the `focused` flag on the buttons: FocusedControl
 * searches the list for it, while MoveFocus measures from it, then clears the old flag and sets
 * the new one.
 */
#include "platform/sdl/ui_focus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene/game_object.h"

namespace platform {
namespace {

struct Candidate {
    UIButton* button;
    Vec2 centre;
};

std::vector<Candidate> Reachable(const Scene& scene, const UiScreen& screen, const UIButton* skip) {
    std::vector<Candidate> out;
    ForEachInHierarchy(scene, [&](GameObject& o) {
        UIButton* button = ReachableControl(o);
        if (!button || button == skip || !button->onClick) return;
        Rect r;
        // Without a camera a world-anchored object has no rectangle, so its control stays out of
        // the list.
        if (!UiRect(o, screen, nullptr, nullptr, r)) return;
        // A control under a panel that covers it is out of reach, as it is for the pointer.
        const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        if (ControlAt(scene, centre, screen) == button) out.push_back({button, centre});
    });
    return out;
}

Vec2 Direction(FocusMove move) {
    switch (move) {
        case FocusMove::Up: return {0, -1};
        case FocusMove::Down: return {0, 1};
        case FocusMove::Left: return {-1, 0};
        case FocusMove::Right: return {1, 0};
    }
    return {};
}

}  // namespace

UIButton* FocusedControl(const Scene& scene, const UiScreen& screen) {
    for (const Candidate& c : Reachable(scene, screen, nullptr))
        if (c.button->focused) return c.button;
    return nullptr;
}

UIButton* MoveFocus(const Scene& scene, const UiScreen& screen, FocusMove move, const UIButton* skip) {
    const std::vector<Candidate> all = Reachable(scene, screen, skip);
    const Candidate* from = nullptr;
    for (const Candidate& c : all)
        if (c.button->focused) from = &c;
    const Candidate* best = nullptr;
    if (!from) {
        // Height rules and x counts a quarter: a centre at (400, 100) scores 200 and beats (100,
        // 200) at 225.
        for (const Candidate& c : all)
            if (!best || c.centre.y + c.centre.x * 0.25f < best->centre.y + best->centre.x * 0.25f) best = &c;
    } else {
        const Vec2 dir = Direction(move);
        float bestScore = std::numeric_limits<float>::max();
        for (const Candidate& c : all) {
            const Vec2 d{c.centre.x - from->centre.x, c.centre.y - from->centre.y};
            const float along = d.x * dir.x + d.y * dir.y;
            // A candidate must lie more than one pixel ahead, so controls level with the current
            // one are not above or below it.
            if (&c == from || along <= 1) continue;
            // Sideways distance counts double, so a row's neighbour beats a diagonal one.
            const float across = std::fabs(d.x * dir.y - d.y * dir.x);
            // Moving right, a control 200 px straight ahead scores 200 and beats one 120 ahead and
            // 60 down at 240.
            const float score = along + 2 * across;
            if (score < bestScore) bestScore = score, best = &c;
        }
        if (!best) return from->button;  // nothing further that way: stay
    }
    if (!best) return nullptr;
    // Clears the whole active tree, not just the candidates, so a flag on a covered control goes
    // too.
    ClearFocus(scene);
    best->button->focused = true;
    return best->button;
}

void ClearFocus(const Scene& scene) {
    ForEachInHierarchy(scene, [](GameObject& o) {
        if (auto* b = o.GetComponent<UIButton>()) b->focused = false;
    });
}

}  // namespace platform
