#pragma once
// Colliders: box, circle, convex polygon and edge chain. A collider attaches to the rigid body
// on its object or nearest parent; without one it gets a static body of its own that follows
// its object's transform. Shapes are in the object's local frame (its scale applies).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace platform {

class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.4f;
    float bounciness = 0;

    [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
    [[nodiscard]] bool attached() const { return !fixtures_.empty(); }

    void OnEnable() override;
    void OnDisable() override;

    // Physics world wiring.
    void Attach();
    void Detach();
    // A collider with a static body of its own follows its object; one on a child of its body's
    // object is reshaped in place when its own pose or scale changes, so its contacts carry on.
    // Only those whose transform chains changed revision since the last call are looked at
    // (their transforms tell the scene), in the order of `colliders`.
    static void FollowAll(std::span<Collider2D* const> colliders);
    ~Collider2D() override;
    [[nodiscard]] bool OwnsStaticBody() const { return ownBody_ != nullptr; }
    [[nodiscard]] b2Body* body() const;

protected:
    // Takes the shapes a collider is made of, one after another; each is copied at once, so a
    // shape may live on the stack.
    class ShapeSink {
    public:
        virtual void Add(const b2Shape& shape) = 0;

    protected:
        ~ShapeSink() = default;
    };
    // Adds the shapes, given the transform from this object's local frame into the body's frame.
    virtual void BuildShapes(ShapeSink& out, Vec2 bodyOffset, float bodyAngleDeg, Vec2 scale) const = 0;

private:
    void FollowLocalPose();
    // Moves the collider's own static body to its object, if `chainRevision` is new.
    void FollowChain(std::uint64_t chainRevision);
    void BodyFrame(Vec2& bodyOffset, float& bodyAngle) const;

    // Its place in the list FollowAll is given, as last seen there.
    [[nodiscard]] static bool Placed(std::span<Collider2D* const> colliders, const Collider2D& c) {
        return c.place_ < colliders.size() && colliders[c.place_] == &c;
    }

    recycled::Vector<b2Fixture*> fixtures_;  // made per copy as it attaches, so in recycled memory
    b2Body* ownBody_ = nullptr;
    Rigidbody2D* attachedTo_ = nullptr;
    std::uint64_t seenRevision_ = 0;
    std::uint64_t seenOwnRevision_ = 0;
    // Registered with its transform while attached in a way that follows it.
    PoseFollower follower_{.component = this};
    bool following_ = false;
    std::size_t place_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

protected:
    void BuildShapes(ShapeSink& out, Vec2 o, float a, Vec2 s) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void BuildShapes(ShapeSink& out, Vec2 o, float a, Vec2 s) const override;
};

// Convex, 3 to 8 points.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;

protected:
    void BuildShapes(ShapeSink& out, Vec2 o, float a, Vec2 s) const override;
};

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;

protected:
    void BuildShapes(ShapeSink& out, Vec2 o, float a, Vec2 s) const override;
};

}  // namespace platform
