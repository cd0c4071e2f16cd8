/*
 * Carries the centre of an element's rectangle from the screen back into the world and moves the
 * object there. Each call projects through the camera's current position and lens, so the point is
 * right only for that moment. With no camera, or when UiRect gives no rectangle, the object stays
 * where it was.
 */
#include "platform/ui/ui_world_point.h"

#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/sdl/ui_layout.h"

namespace platform {

void UiWorldPoint::Follow() {
    if (!camera_ || !camera_->IsActiveAndEnabled()) camera_ = FindMainCamera(scene());
    const Camera* camera = camera_.Get();
    if (!camera) return;
    const CameraProjection projection(camera->transform().position(), camera->fieldOfView, camera->screenSize.x,
                                      camera->screenSize.y, camera->minAspect);
    const GameObject& followed = element ? *element : gameObject();
    const UiScreen screen{projection.screenWidth(), projection.screenHeight()};
    const RectTransform* rt = rect_.Of(followed);
    const WorldAnchor* anchor = anchor_.Of(followed);
    Rect rect;
    // A rectangle laid out on the screen alone is kept while its chain stands still.
    if (rt && !anchor) rect = screenRect_.Of(*rt, screen.width, screen.height, screen.scale());
    else if (!UiRect(followed, rt, anchor, screen, &projection, nullptr, rect)) return;
    // A rectangle at (100, 50) sized 40 by 20 gives the pixel (120, 60).
    transform().SetPosition(projection.ScreenToWorld({rect.x + rect.w / 2, rect.y + rect.h / 2}, depth));
}

}  // namespace platform
