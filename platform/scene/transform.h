#pragma once
// A scene object's place in the world: position (3D, z is depth), Euler rotation in degrees
// (z, about the view axis, is the one that turns things in 2D) and local scale, relative to
// the parent. World values are derived through the parent chain.
#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] Vec3 position() const;
    void SetPosition(Vec3 world);
    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 local);

    // Euler angles in degrees, each in [0, 360).
    [[nodiscard]] Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 world);
    [[nodiscard]] Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 local);
    // The world rotation about the view axis, degrees.
    [[nodiscard]] float RotationZ() const;

    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);

    [[nodiscard]] Vec3 right() const;
    [[nodiscard]] Vec3 up() const;
    // Turns the object about the view axis so that its right axis points along `direction`.
    void SetRight(Vec3 direction);

    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    // Directions use rotation only: position and scale do not affect them.
    [[nodiscard]] Vec3 TransformDirection(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformDirection(Vec3 world) const;

    // Grows whenever this transform's own pose changes; physics uses it to follow moved colliders.
    [[nodiscard]] std::uint64_t Revision() const { return revision_; }
    // Sum of revisions up the parent chain: changes when anything above moved.
    [[nodiscard]] std::uint64_t ChainRevision() const;

    // Pose writes that come from the physics step; they do not move the body back.
    void SetPoseFromPhysics(Vec2 worldPosition, float worldRotationZ);

private:
    friend class GameObject;
    [[nodiscard]] const Transform* Parent() const;
    void Changed();

    GameObject& owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t revision_ = 0;
};

}  // namespace platform
