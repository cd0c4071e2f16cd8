#include "platform/physics/distance_joint2d.h"

#include <box2d/box2d.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

void DistanceJoint2D::SetDistance(float d) {
    distance_ = std::max(d, 0.0f);
    Apply();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    Apply();
}

void DistanceJoint2D::OnEnable() { Create(); }
void DistanceJoint2D::OnDisable() { Destroy(); }
void DistanceJoint2D::OnDestroy() { Destroy(); }

// The bodies may not exist yet when the joint is enabled during loading; it is made then.
void DistanceJoint2D::FixedUpdate() {
    if (!joint_) Create();
}

void DistanceJoint2D::Create() {
    if (joint_) return;
    auto* own = gameObject().GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody.Get();
    if (!own || !own->body() || !other || !other->body()) return;
    b2DistanceJointDef def;
    def.bodyA = own->body();
    def.bodyB = other->body();
    def.localAnchorA.Set(anchor.x * kPhysicsScale, anchor.y * kPhysicsScale);
    def.localAnchorB.Set(connectedAnchor.x * kPhysicsScale, connectedAnchor.y * kPhysicsScale);
    def.length = std::max(distance_ * kPhysicsScale, b2_linearSlop);
    def.minLength = def.length;
    def.maxLength = def.length;
    def.stiffness = 0;  // no spring: a hard length limit
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = scene().physics().world().CreateJoint(&def);
    Apply();
}

void DistanceJoint2D::Destroy() {
    if (!joint_) return;
    scene().physics().world().DestroyJoint(joint_);
    joint_ = nullptr;
}

// Box2D clamps min to max and max to min, so the order of the three calls matters.
void DistanceJoint2D::Apply() {
    if (!joint_) return;
    auto* j = static_cast<b2DistanceJoint*>(joint_);
    const float d = std::max(distance_ * kPhysicsScale, b2_linearSlop);
    j->SetMinLength(b2_linearSlop);
    j->SetMaxLength(d);
    j->SetLength(d);
    if (!maxDistanceOnly_) j->SetMinLength(d);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

}  // namespace platform
