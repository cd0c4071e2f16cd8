/*
 * Keeps the rectangle the camera sees at depth 0, enlarged on all sides, and disables looks that
 * lie wholly to its left or right until it reaches them. Sleepers wait in two lists sorted with
 * the next to wake at the back, so LateUpdate need only look at the ends.
 */
#include "player/view_bounds.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace skyswing {

bool ViewBounds::Refresh() {
    if (!camera_) camera_ = gameObject().GetComponent<platform::Camera>();
    const platform::Camera* cam = camera_.Get();
    if (!cam) return false;
    const Key key{transform().position(), cam->fieldOfView, cam->minAspect, cam->screenSize};
    if (known_ && key == key_) return true;
    const platform::WorldRect r =
        platform::CameraProjection(key.position, key.fieldOfView, key.screen.x, key.screen.y, key.minAspect).VisibleRect(0);
    // Half the size is added on each side: a view from 0 to 40 grows to -20 to 60.
    const float growX = (r.maxX - r.minX) / 2, growY = (r.maxY - r.minY) / 2;
    grown_ = {r.minX - growX, r.minY - growY, r.maxX + growX, r.maxY + growY};
    key_ = key;
    known_ = true;
    return true;
}

bool ViewBounds::MayShow(platform::Vec2 point, float reach) {
    // With no camera nothing can be ruled out, so the point may show; SleepWhileBeside likewise
    // leaves looks awake.
    if (!Refresh()) return true;
    return point.x + reach >= grown_.minX && point.x - reach <= grown_.maxX && point.y + reach >= grown_.minY &&
           point.y - reach <= grown_.maxY;
}

bool ViewBounds::SleepWhileBeside(platform::Component& look, float left, float right) {
    if (!Refresh()) return false;
    if (right < grown_.minX) Sleep(behind_, look, right, true);
    else if (left > grown_.maxX) Sleep(ahead_, look, left, false);
    else return false;
    return true;
}

void ViewBounds::Sleep(std::vector<Sleeper>& sleepers, platform::Component& look, float edge, bool behind) {
    // Looks removed while asleep are let go of now and then, so a long run keeps no trail of them.
    if (sleepers.size() == sleepers.capacity()) std::erase_if(sleepers, [](const Sleeper& s) { return !s.look; });
    // Looks behind are sorted by rising right edge and looks ahead by falling left edge, which
    // puts the nearest to the view last in both.
    const auto at = std::upper_bound(sleepers.begin(), sleepers.end(), edge, [behind](float e, const Sleeper& s) {
        return behind ? e < s.edge : e > s.edge;
    });
    sleepers.insert(at, Sleeper{edge, &look});
    look.SetEnabled(false);
}

void ViewBounds::LateUpdate() {
    if ((behind_.empty() && ahead_.empty()) || !Refresh()) return;
    auto wake = [](std::vector<Sleeper>& sleepers, auto reached) {
        // Stops at the first living look not yet reached, as the rest lie further off. With edges
        // 5, 12 and 30 behind and minX at 10, 30 and 12 wake and 5 sleeps on.
        while (!sleepers.empty() && (!sleepers.back().look || reached(sleepers.back().edge))) {
            if (auto* look = sleepers.back().look.Get()) look->SetEnabled(true);
            sleepers.pop_back();
        }
    };
    wake(behind_, [this](float edge) { return edge >= grown_.minX; });
    wake(ahead_, [this](float edge) { return edge <= grown_.maxX; });
}

}  // namespace skyswing
