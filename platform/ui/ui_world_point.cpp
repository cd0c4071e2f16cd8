/*
 * Lays out the followed element on screen, then takes the rectangle's centre back into the world
 * through the same camera projection and moves the object there.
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
    // Built anew on each call, since the camera may have moved between the physics step and
    // drawing.
    const CameraProjection projection(camera->transform().position(), camera->fieldOfView, camera->screenSize.x,
                                      camera->screenSize.y, camera->minAspect);
    const GameObject& followed = element ? *element : gameObject();
    Rect rect;
    // With no rectangle to be had, the transform keeps its last position.
    if (!UiRect(followed, rect_.Of(followed), anchor_.Of(followed),
                UiScreen{projection.screenWidth(), projection.screenHeight()}, &projection, nullptr, rect))
        return;
    transform().SetPosition(projection.ScreenToWorld({rect.x + rect.w / 2, rect.y + rect.h / 2}, depth));
}

}  // namespace platform
