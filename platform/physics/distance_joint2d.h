#pragma once
// A distance joint between the rigid body on this object and a connected body. Rigid at
// `distance`, or with maxDistanceOnly a rope that only stops the bodies moving apart.
// Disabling the component switches the joint off. Removing either body's object ends the
// joint too: it reads as inactive from then on and comes back only with a new connected body.
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class b2Joint;

namespace platform {

class Rigidbody2D;

class DistanceJoint2D : public Component {
public:
    Handle<Rigidbody2D> connectedBody;
    Vec2 anchor{};           // on this object's body, local
    Vec2 connectedAnchor{};  // on the connected body, local

    [[nodiscard]] float distance() const { return distance_; }
    void SetDistance(float d);
    [[nodiscard]] bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool on);
    [[nodiscard]] bool active() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Called by the physics world when Box2D has destroyed the joint with one of its bodies.
    void Forget() { joint_ = nullptr; }

private:
    void Create();
    void Destroy();
    void Apply();
    float distance_ = 2;
    bool maxDistanceOnly_ = false;
    b2Joint* joint_ = nullptr;
};

}  // namespace platform
