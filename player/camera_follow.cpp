#include "player/camera_follow.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

void CameraFollow::Start() { cam = gameObject().GetComponent<platform::Camera>(); }

void CameraFollow::Update() {
    if (!player) return;
    FOV = cam ? cam->fieldOfView : 0;
    const platform::Vec3 p = player->transform().position();
    yPos = p.y + offset.y;
    if (yPos < ylimit) yPos = ylimit;
    transform().SetPosition({p.x + offset.x + FOV * multiplier, yPos, offset.z});
}

void MovingGround::Start() { player = scene().FindWithTag("Player"); }

void MovingGround::Update() {
    if (!player) return;
    transform().SetPosition({player->transform().position().x, groundHeight, 0});
}

}  // namespace skyswing
