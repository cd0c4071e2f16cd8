#pragma once
// Keeps its object's transform at the world point that the centre of a UI element's rectangle
// covers, on the plane at `depth`, as the main camera sees it now. World objects made its
// children then ride along with the screen, whatever the camera does. The element may be
// hidden: its rectangle is still laid out, so the point exists while the UI slides away.
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/kept_component.h"
#include "platform/ui/kept_screen_rect.h"
#include "platform/ui/ui_components.h"

namespace platform {

class Camera;

class UiWorldPoint : public Component {
public:
    Handle<GameObject> element;  // the UI object followed; its own object when unset
    float depth = 0;

    // Before the other components' physics steps (when created before them) and again before
    // drawing, so the point is current for both.
    void OnEnable() override { Follow(); }
    void FixedUpdate() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
    Handle<Camera> camera_;  // found again only when it is gone or switched off
    KeptComponent<RectTransform> rect_;
    KeptComponent<WorldAnchor> anchor_;
    KeptScreenRect screenRect_;
};

}  // namespace platform
