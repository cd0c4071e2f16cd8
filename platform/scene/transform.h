#pragma once
// A scene object's place in the world: position (3D, z is depth), Euler rotation in degrees
// (z, about the view axis, is the one that turns things in 2D) and local scale, relative to
// the parent. World values are derived through the parent chain.
#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class Component;
class GameObject;
class Scene;

// A component that follows a transform's world pose (a collider moving its body after it). The
// transform tells the scene when its own revision or one above it changes, so the follower is
// looked at only then (Scene::TakeMovedFollowers).
struct PoseFollower {
    Component* component = nullptr;
    PoseFollower* next = nullptr;  // the transform's next follower
    bool queued = false;           // in the scene's list of moved followers
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Asked all through the frame: a top-level object's, or one whose chain has not changed since,
    // is answered here without a call.
    [[nodiscard]] Vec3 position() const {
        if (!parent_) return localPosition_;
        if (const std::uint64_t stamp = ChainPoseStamp(); stamp != positionStamp_) WorkOutPosition(stamp);
        return position_;
    }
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
    [[nodiscard]] std::uint64_t ChainRevision() const {
        std::uint64_t sum = 0;
        for (const Transform* t = this; t; t = t->parent_) sum += t->revision_;
        return sum;
    }
    // The latest moment (the scene's count of pose changes) at which this transform or one above
    // it changed pose in any way, physics included, or changed parent. While it stands still,
    // every world value derived from the chain stands still.
    [[nodiscard]] std::uint64_t ChainPoseStamp() const {
        std::uint64_t latest = 0;
        for (const Transform* t = this; t; t = t->parent_) latest = latest > t->poseStamp_ ? latest : t->poseStamp_;
        return latest;
    }

    // Pose writes that come from the physics step; they do not move the body back.
    void SetPoseFromPhysics(Vec2 worldPosition, float worldRotationZ);

    // The parent object's transform; none at the top.
    [[nodiscard]] const Transform* Parent() const { return parent_; }

    // A follower is told of every revision of this transform and of those above it from now on,
    // until it is taken off.
    void AddFollower(PoseFollower& follower);
    void RemoveFollower(PoseFollower& follower);

private:
    friend class GameObject;
    void Changed();
    // Queues the followers of `o` and of everything under it: their chains' revisions just changed.
    static void TellFollowers(const GameObject& o, Scene& scene);
    // Counts `n` more followers (or fewer) under `from` and every object above it.
    static void CountFollowers(GameObject* from, std::int64_t n);
    // The world position as of the chain's pose stamp `stamp`.
    void WorkOutPosition(std::uint64_t stamp) const;
    // A point of the parent's frame in this one's.
    [[nodiscard]] Vec3 FromParent(Vec3 inParent) const;
    struct Trig {
        std::uint32_t angleBits;
        float c, s;
    };
    // Rotate by `deg`, with the cosine and sine Rotate works out, kept in `t` while the angle's
    // bits stay the same.
    static Vec3 Turn(Vec3 v, float deg, Trig& t);

    // The walks up the chain (revisions, pose stamps, points) read these first fields only, so
    // they lie side by side.
    const Transform* parent_ = nullptr;  // the parent object's transform, kept by GameObject::SetParent
    std::uint64_t revision_ = 0;
    std::uint64_t poseStamp_ = 0;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    // cos and sin of the local turn and of minus it, first of +0 and -0 degrees as the C library
    // gives them.
    mutable Trig turn_{0, 1, 0};
    mutable Trig unturn_{0x80000000u, 1, -0.0f};
    GameObject& owner_;
    PoseFollower* followers_ = nullptr;
    // The followers of this transform and of all under it: without any, a change tells no one.
    std::uint64_t followersBelow_ = 0;
    // The world position, as of the chain's pose stamp it was worked out at.
    mutable std::uint64_t positionStamp_ = ~std::uint64_t{0};
    mutable Vec3 position_{};
};

}  // namespace platform
