#pragma once
// What the main camera shows, for the looks that only matter on screen: a coin far off screen
// need not be restyled every frame, since what it shows depends only on the moment and is set
// afresh before it is drawn again. The view is worked out once for each camera pose and screen,
// however many ask; looks beside it (passed, or still ahead) are switched off until it gets there.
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
    // When a thing spanning `left` to `right` lies wholly left or right of that grown view,
    // switches `look` off until the view reaches it again and returns true.
    bool SleepWhileBeside(platform::Component& look, float left, float right);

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
        float edge = 0;  // its edge nearest the view
        platform::Handle<platform::Component> look;
    };
    // Keeps `sleepers` ordered so that the one the view reaches first is last.
    static void Sleep(std::vector<Sleeper>& sleepers, platform::Component& look, float edge, bool behind);
    platform::Handle<platform::Camera> camera_;
    bool known_ = false;
    Key key_{};
    platform::WorldRect grown_{};
    std::vector<Sleeper> behind_;  // by right edge, the rightmost last
    std::vector<Sleeper> ahead_;   // by left edge, the leftmost last
};

}  // namespace skyswing
