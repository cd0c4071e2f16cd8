#pragma once
// What the main camera shows, for the looks that only matter on screen: a coin far off screen
// need not be restyled every frame, since what it shows depends only on the moment and is set
// afresh before it is drawn again. The view is worked out once for each camera pose and screen,
// however many ask; looks the view has left behind are switched off until it comes back.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/component.h"

namespace skyswing {

// Lives on the camera's object, made before the looks that ask it, so that its LateUpdate (which
// wakes the looks the view has come back to) runs before theirs in the same frame.
class ViewBounds : public platform::Component {
public:
    // Whether a thing reaching `reach` units around `point` (at depth 0) may show now or after a
    // sudden turn of the view: within the view grown by half its size on every side. Without a
    // camera everything counts as shown.
    [[nodiscard]] bool MayShow(platform::Vec2 point, float reach);
    // Whether everything of a thing up to `rightEdge` lies left of that grown view.
    [[nodiscard]] bool Behind(float rightEdge);
    // Switches `look` off until the grown view's left edge comes back to `rightEdge`.
    void SleepBehind(platform::Component& look, float rightEdge);

    void LateUpdate() override;

private:
    // False without a camera; otherwise the grown view is current.
    bool Refresh();

    struct Key {
        platform::Vec3 position;
        float fieldOfView = 0, minAspect = 0;
        platform::Vec2 screen;
        bool operator==(const Key&) const = default;
    };
    struct Sleeper {
        float rightEdge = 0;
        platform::Handle<platform::Component> look;
    };
    platform::Handle<platform::Camera> camera_;
    bool known_ = false;
    Key key_{};
    platform::WorldRect grown_{};
    std::vector<Sleeper> sleepers_;  // by right edge, the rightmost last
};

}  // namespace skyswing
