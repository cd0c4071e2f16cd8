#pragma once
// Leaves paint marks: on every physics step in which its object's collider touches a trigger
// tagged "PassThrough" (the step the contact begins included), it copies the mark template at
// the spray point. The marks carry the tag "Spray"; the level reset removes them.
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace skyswing {

class SprayPaint : public platform::Component {
public:
    bool active = false;
    platform::Handle<platform::GameObject> sprayPoint;
    const platform::ObjectTemplate* sprayPrefab = nullptr;
    platform::Handle<platform::GameObject> sprayParent;

    void OnTriggerEnter(platform::Collider2D& other) override { SprayOn(other); }
    void OnTriggerStay(platform::Collider2D& other) override { SprayOn(other); }

private:
    void SprayOn(platform::Collider2D& other);
};

}  // namespace skyswing
