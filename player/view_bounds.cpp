#include "player/view_bounds.h"

#include "platform/scene/game_object.h"

namespace skyswing {

bool ViewBounds::MayShow(platform::Vec2 point, float reach) {
    if (!camera_) camera_ = gameObject().GetComponent<platform::Camera>();
    if (!camera_) return true;
    const platform::Camera& cam = *camera_;
    const Key key{transform().position(), cam.fieldOfView, cam.minAspect, cam.screenSize};
    if (!known_ || !(key == key_)) {
        const platform::WorldRect r =
            platform::CameraProjection(key.position, key.fieldOfView, key.screen.x, key.screen.y, key.minAspect)
                .VisibleRect(0);
        const float growX = (r.maxX - r.minX) / 2, growY = (r.maxY - r.minY) / 2;
        grown_ = {r.minX - growX, r.minY - growY, r.maxX + growX, r.maxY + growY};
        key_ = key;
        known_ = true;
    }
    return point.x + reach >= grown_.minX && point.x - reach <= grown_.maxX && point.y + reach >= grown_.minY &&
           point.y - reach <= grown_.maxY;
}

}  // namespace skyswing
