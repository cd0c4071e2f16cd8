#pragma once
// What the main camera shows, for the looks that only matter on screen: a coin or a sight cone
// far off screen need not be restyled every frame, since what they show depends only on the
// moment and is set afresh before they are drawn again. The view is worked out once for each
// camera pose and screen, however many ask.
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/component.h"

namespace skyswing {

// Lives on the camera's object.
class ViewBounds : public platform::Component {
public:
    // Whether a thing reaching `reach` units around `point` (at depth 0) may show now or after a
    // sudden turn of the view: within the view grown by half its size on every side. Without a
    // camera everything counts as shown.
    [[nodiscard]] bool MayShow(platform::Vec2 point, float reach);

private:
    struct Key {
        platform::Vec3 position;
        float fieldOfView = 0, minAspect = 0;
        platform::Vec2 screen;
        bool operator==(const Key&) const = default;
    };
    platform::Handle<platform::Camera> camera_;
    bool known_ = false;
    Key key_{};
    platform::WorldRect grown_{};
};

}  // namespace skyswing
