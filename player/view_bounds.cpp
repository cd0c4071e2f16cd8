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
    const float growX = (r.maxX - r.minX) / 2, growY = (r.maxY - r.minY) / 2;
    grown_ = {r.minX - growX, r.minY - growY, r.maxX + growX, r.maxY + growY};
    key_ = key;
    known_ = true;
    return true;
}

bool ViewBounds::MayShow(platform::Vec2 point, float reach) {
    if (!Refresh()) return true;
    return point.x + reach >= grown_.minX && point.x - reach <= grown_.maxX && point.y + reach >= grown_.minY &&
           point.y - reach <= grown_.maxY;
}

bool ViewBounds::Behind(float rightEdge) { return Refresh() && rightEdge < grown_.minX; }

void ViewBounds::SleepBehind(platform::Component& look, float rightEdge) {
    // Looks removed while asleep are let go of now and then, so a long run keeps no trail of them.
    if (sleepers_.size() == sleepers_.capacity()) std::erase_if(sleepers_, [](const Sleeper& s) { return !s.look; });
    const auto at = std::upper_bound(sleepers_.begin(), sleepers_.end(), rightEdge,
                                     [](float edge, const Sleeper& s) { return edge < s.rightEdge; });
    sleepers_.insert(at, Sleeper{rightEdge, &look});
    look.SetEnabled(false);
}

void ViewBounds::LateUpdate() {
    if (sleepers_.empty() || !Refresh()) return;
    while (!sleepers_.empty() && (!sleepers_.back().look || sleepers_.back().rightEdge >= grown_.minX)) {
        if (auto* look = sleepers_.back().look.Get()) look->SetEnabled(true);
        sleepers_.pop_back();
    }
}

}  // namespace skyswing
