/*
 * Turns collider components into Box2D fixtures and keeps them in step with their objects.
 * Enabling a collider only queues it; the physics world calls Attach later, which picks the rigid
 * body above it or makes a static one, then has BuildShapes feed a sink that creates the fixtures.
 * On a step, FollowAll visits the colliders whose transforms have moved and either shifts the
 * static body or rewrites the fixtures' shapes in place. Both routes rely on the revisions noted
 * while attaching, and Detach must undo an attachment before the next one begins.
 */
#include "platform/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/shape_check.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Multiplies the absolute local scales from the object up to its root, so mirroring is dropped: x
// scale -2 under a parent of 3 gives 6.
Vec2 WorldScale(const GameObject& o) {
    Vec2 s{1, 1};
    for (const GameObject* p = &o; p; p = p->parent()) {
        const Vec3 l = p->transform().localScale();
        s = {s.x * std::fabs(l.x), s.y * std::fabs(l.y)};
    }
    return s;
}

// A point of the collider's local frame, in the body's frame, in Box2D metres.
b2Vec2 ToBody(Vec2 local, Vec2 scale, Vec2 bodyOffset, float bodyAngleDeg) {
    // Scale comes first, then the turn, then the offset, so the offset is not scaled. Local (1, 0)
    // with scale (2, 1), 90 degrees and offset (0, 3) becomes (2, 0), then (0, 2), then (0, 5),
    // before kPhysicsScale.
    const float x = local.x * scale.x, y = local.y * scale.y;
    const float c = std::cos(bodyAngleDeg * kDegToRad), s = std::sin(bodyAngleDeg * kDegToRad);
    return b2Vec2((x * c - y * s + bodyOffset.x) * kPhysicsScale, (x * s + y * c + bodyOffset.y) * kPhysicsScale);
}

// Box2D asserts on outlines it would weld to nothing; those shapes are skipped (the content
// loaders refuse them first, by the same rule).
bool Buildable(const b2Vec2* v, std::size_t count) {
    Vec2 corners[b2_maxPolygonVertices];
    // Must come before the copy, which would otherwise run past the fixed array.
    if (count > std::size(corners)) return false;
    for (std::size_t i = 0; i < count; ++i) corners[i] = {v[i].x / kPhysicsScale, v[i].y / kPhysicsScale};
    // Still twice what Box2D welds (half its slop), so the margin cannot let an assertion through.
    return !ConvexShapeFault(std::span(corners, count), kMinColliderFeature * 0.99f);
}

}  // namespace

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The search starts at the collider's own object and passes over inactive bodies, so a
    // disabled one lets a body further up take the collider.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

b2Body* Collider2D::body() const {
    if (ownBody_) return ownBody_;
    return attachedTo_ ? attachedTo_->body() : nullptr;
}

void Collider2D::OnEnable() { scene().physics().AddCollider(*this); }

void Collider2D::OnDisable() {
    Detach();
    scene().physics().RemoveCollider(*this);
}

void Collider2D::Attach() {
    if (!IsActiveAndEnabled()) return;
    // FollowLocalPose calls this on a collider that is already attached; without the detach its
    // old fixtures would stay beside the new ones.
    Detach();
    b2Body* target = nullptr;
    Vec2 bodyOffset{};
    float bodyAngle = 0;
    attachedTo_ = attachedRigidbody();
    if (attachedTo_ && attachedTo_->body()) {
        attachedTo_->SettleKeptTurn();
        target = attachedTo_->body();
        BodyFrame(bodyOffset, bodyAngle);
    } else {
        // A rigid body component that has no Box2D body yet counts as none. Clearing the pointer
        // keeps attachedTo_ and ownBody_ from both being set.
        attachedTo_ = nullptr;
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vec3 p = transform().position();
        def.position.Set(p.x * kPhysicsScale, p.y * kPhysicsScale);
        def.angle = transform().RotationZ() * kDegToRad;
        ownBody_ = scene().physics().world().CreateBody(&def);
        target = ownBody_;
    }
    seenRevision_ = transform().ChainRevision();
    seenOwnRevision_ = transform().Revision();

    struct Fixtures final : ShapeSink {
        b2Body* target;
        b2FixtureDef fd;
        recycled::Vector<b2Fixture*>& made;
        Fixtures(b2Body* t, recycled::Vector<b2Fixture*>& m) : target(t), made(m) {}
        void Add(const b2Shape& shape) override {
            // CreateFixture clones the shape, so one definition serves every shape and may point
            // at a temporary.
            fd.shape = &shape;
            made.push_back(target->CreateFixture(&fd));
        }
    } fixtures(target, fixtures_);
    const std::uint32_t layerBits = LayerBit(gameObject().layer());
    b2FixtureDef& fd = fixtures.fd;
    fd.isSensor = isTrigger;
    fd.friction = friction;
    fd.restitution = bounciness;
    fd.density = 1;
    fd.filter.categoryBits = static_cast<uint16>(layerBits & 0xFFFF);
    fd.filter.maskBits = static_cast<uint16>(scene().physics().LayerMask(gameObject().layer()) & 0xFFFF);
    // The physics world reads this pointer back to turn a contact, ray hit or overlap into its
    // collider.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    BuildShapes(fixtures, bodyOffset, bodyAngle, WorldScale(gameObject()));
    // Box2D recomputes a body's mass from its shapes when a fixture with density is added, so the
    // component's own mass is applied again after the last one.
    if (attachedTo_) attachedTo_->SetMass(attachedTo_->mass);
    // What FollowAll would look at: a body of its own, or one on another object.
    if (ownBody_ || (attachedTo_ && &attachedTo_->gameObject() != &gameObject())) {
        transform().AddFollower(follower_);
        following_ = true;
    }
}

Collider2D::~Collider2D() {
    if (following_) transform().RemoveFollower(follower_);
}

void Collider2D::Detach() {
    if (following_) transform().RemoveFollower(follower_);
    following_ = false;
    // Looked up before the pointers are cleared, since body() reads them. If the rigid body has
    // already lost its Box2D body this is null, and the fixtures are just forgotten.
    b2Body* b = body();
    if (b)
        for (auto* f : fixtures_) b->DestroyFixture(f);
    fixtures_.clear();
    // Comes after the fixture loop, because destroying a body frees its fixtures too.
    if (ownBody_) scene().physics().world().DestroyBody(ownBody_);
    ownBody_ = nullptr;
    attachedTo_ = nullptr;
}

// Gives the collider's pose relative to its body, in degrees and unscaled units. With an unrotated
// body at (10, 0) and the collider at (12, 1) turned 30 degrees, that is offset (2, 1) and angle
// 30. Both stay zero when they share an object.
void Collider2D::BodyFrame(Vec2& bodyOffset, float& bodyAngle) const {
    bodyOffset = {};
    bodyAngle = 0;
    if (!attachedTo_ || &attachedTo_->gameObject() == &gameObject()) return;
    const Transform& bt = attachedTo_->transform();
    const Vec3 rel = bt.InverseTransformDirection(transform().position() - bt.position());
    bodyOffset = rel.XY();
    bodyAngle = transform().RotationZ() - bt.RotationZ();
}

void Collider2D::FollowLocalPose() {
    if (!attachedTo_ || fixtures_.empty() || &attachedTo_->gameObject() == &gameObject()) return;
    const std::uint64_t rev = gameObject().transform().Revision();
    if (rev == seenOwnRevision_) return;
    seenOwnRevision_ = rev;
    Vec2 bodyOffset;
    float bodyAngle = 0;
    BodyFrame(bodyOffset, bodyAngle);
    // Each shape is copied into its fixture as it comes; a collider whose shapes changed in number
    // or kind is attached again.
    struct Reshape final : ShapeSink {
        const recycled::Vector<b2Fixture*>& fixtures;
        std::size_t count = 0;
        bool same = true;
        explicit Reshape(const recycled::Vector<b2Fixture*>& f) : fixtures(f) {}
        void Add(const b2Shape& shape) override {
            const std::size_t i = count++;
            // The type must match before the casts below, which would otherwise write one shape
            // class over another. After a mismatch nothing more is written, but counting goes on.
            if (!same || i >= fixtures.size() || fixtures[i]->GetType() != shape.GetType()) {
                same = false;
                return;
            }
            b2Shape* into = fixtures[i]->GetShape();
            switch (shape.GetType()) {
                case b2Shape::e_circle: *static_cast<b2CircleShape*>(into) = static_cast<const b2CircleShape&>(shape); break;
                case b2Shape::e_polygon: *static_cast<b2PolygonShape*>(into) = static_cast<const b2PolygonShape&>(shape); break;
                case b2Shape::e_edge: *static_cast<b2EdgeShape*>(into) = static_cast<const b2EdgeShape&>(shape); break;
                default: break;
            }
        }
    } reshape(fixtures_);
    BuildShapes(reshape, bodyOffset, bodyAngle, WorldScale(gameObject()));
    // The count catches a collider that now has fewer shapes: an edge chain cut from 5 points to 4
    // matches its first 3 fixtures and leaves a fourth over.
    if (!reshape.same || reshape.count != fixtures_.size()) Attach();
}

// Needs ownBody_ to be set. The chain revision is used because a static body sits at the object's
// world pose, which a moving parent changes too.
void Collider2D::FollowChain(std::uint64_t chainRevision) {
    if (chainRevision == seenRevision_) return;
    seenRevision_ = chainRevision;
    const Vec3 p = transform().position();
    ownBody_->SetTransform(b2Vec2(p.x * kPhysicsScale, p.y * kPhysicsScale), transform().RotationZ() * kDegToRad);
}

void Collider2D::FollowAll(std::span<Collider2D* const> colliders) {
    if (colliders.empty()) return;
    // The scene comes from the first collider, so the list must not be empty and is taken to
    // belong to one scene. The casts below likewise need each follower's component to be a
    // collider.
    const std::span<PoseFollower*> moved = colliders.front()->scene().TakeMovedFollowers();
    if (moved.empty()) return;
    // In the order of `colliders`, as a walk over all of them would meet them. A collider's place
    // is worked out again for all once one has moved; one not in the list is not followed.
    bool placed = true;
    for (PoseFollower* f : moved) placed = placed && Placed(colliders, *static_cast<Collider2D*>(f->component));
    // Removing the first of three colliders shifts the other two, so their stored places fail the
    // check; one pass renumbers the whole list.
    if (!placed)
        for (std::size_t i = 0; i < colliders.size(); ++i) colliders[i]->place_ = i;
    // After renumbering, a follower that still fails is not in the list. It is dropped before
    // sorting, as its place means nothing.
    const auto end = std::remove_if(moved.begin(), moved.end(), [&](PoseFollower* f) {
        return !Placed(colliders, *static_cast<Collider2D*>(f->component));
    });
    std::sort(moved.begin(), end, [](PoseFollower* a, PoseFollower* b) {
        return static_cast<Collider2D*>(a->component)->place_ < static_cast<Collider2D*>(b->component)->place_;
    });
    // No transform changes while colliders follow.
    for (auto it = moved.begin(); it != end; ++it) {
        auto* c = static_cast<Collider2D*>((*it)->component);
        if (c->ownBody_) c->FollowChain(c->transform().ChainRevision());
        else c->FollowLocalPose();
    }
}

void BoxCollider2D::BuildShapes(ShapeSink& out, Vec2 o, float a, Vec2 s) const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Corners run counter-clockwise from the lower left. A box too thin for Buildable adds no
    // shape.
    b2Vec2 v[4] = {ToBody(offset + Vec2{-hx, -hy}, s, o, a), ToBody(offset + Vec2{hx, -hy}, s, o, a),
                   ToBody(offset + Vec2{hx, hy}, s, o, a), ToBody(offset + Vec2{-hx, hy}, s, o, a)};
    if (!Buildable(v, 4)) return;
    b2PolygonShape shape;
    shape.Set(v, 4);
    out.Add(shape);
}

void CircleCollider2D::BuildShapes(ShapeSink& out, Vec2 o, float a, Vec2 s) const {
    b2CircleShape shape;
    shape.m_p = ToBody(offset, s, o, a);
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, 3) gives
    // 1.5 before kPhysicsScale.
    shape.m_radius = radius * std::max(s.x, s.y) * kPhysicsScale;
    out.Add(shape);
}

void PolygonCollider2D::BuildShapes(ShapeSink& out, Vec2 o, float a, Vec2 s) const {
    // Guards the fixed array below as well as Box2D's limits; an outline outside them adds no
    // shape.
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < points.size(); ++i) v[i] = ToBody(offset + points[i], s, o, a);
    if (!Buildable(v, points.size())) return;
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(points.size()));
    out.Add(shape);
}

void EdgeCollider2D::BuildShapes(ShapeSink& out, Vec2 o, float a, Vec2 s) const {
    // Writing i + 1 on the left avoids wrapping size() - 1 on an empty list. Four points give
    // three separate edges, and the last is not joined to the first.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        b2EdgeShape shape;
        shape.SetTwoSided(ToBody(offset + points[i], s, o, a), ToBody(offset + points[i + 1], s, o, a));
        out.Add(shape);
    }
}

}  // namespace platform
