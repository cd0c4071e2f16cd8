#pragma once
// A rigid body. Colliders on its object and its children attach to it.
#include "platform/core/math.h"
#include "platform/scene/component.h"

class b2Body;

namespace platform {

enum class BodyType { Static, Kinematic, Dynamic };

class Rigidbody2D final : public Component {
public:
    // Definition values; read when the body is created (on enable).
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    bool freezeRotation = false;
    bool bullet = false;  // continuous collision against other moving bodies

    [[nodiscard]] Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    [[nodiscard]] float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // A continuous force over the next physics step: velocity changes by F x step / mass.
    void AddForce(Vec2 force);
    void AddTorqueImpulse(float impulse);
    void SetMass(float m);
    void SetGravityScale(float g);
    void SetLinearDrag(float d);
    void SetBodyType(BodyType type);

    // Poses before and after the last physics step, for drawing between steps.
    [[nodiscard]] Vec2 previousPosition() const { return previousPosition_; }
    [[nodiscard]] float previousRotation() const { return previousRotation_; }
    [[nodiscard]] Vec2 currentPosition() const { return currentPosition_; }
    [[nodiscard]] float currentRotation() const { return currentRotation_; }

    [[nodiscard]] b2Body* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the physics world around each step.
    void SyncToBody();
    void SyncFromBody();
    // Tells the body a turn it was spared (see turnKept_), before a shape joins it.
    void SettleKeptTurn();

private:
    void CreateBody();
    void ApplyDefinition();
    // Whether the body's angle moves nothing: it cannot rotate, and its shapes, centre of mass
    // and joint anchors all sit on its origin.
    [[nodiscard]] bool TurnMovesNothing() const;
    // The body's angle, or the turn kept for it.
    [[nodiscard]] float Angle() const;
    b2Body* body_ = nullptr;
    // A turn alone, of a body whose angle moves nothing, is kept here rather than told to the
    // body (which would take its boxes out of the broad phase and put them back), and is handed
    // back to the transform as the body's own angle would be.
    bool turnKept_ = false;
    float keptAngle_ = 0;
    std::uint64_t seenRevision_ = 0;
    // What the last pose written from the body was worked out from: the body's pose in Box2D's
    // units and the transform chain's pose stamp.
    std::uint64_t syncedStamp_ = ~std::uint64_t{0};
    float syncedX_ = 0, syncedY_ = 0, syncedAngle_ = 0;
    Vec2 previousPosition_{}, currentPosition_{};
    float previousRotation_ = 0, currentRotation_ = 0;
};

}  // namespace platform
