/*
 * Keeps one Box2D body and its object's transform in agreement, in both directions. The first
 * enable creates the body, later ones switch the same body back on, and only destruction gives it
 * up. Around a step, SyncToBody carries a transform changed elsewhere into the body, and
 * SyncFromBody writes the body's pose out again; the chain revision both record tells such changes
 * from the body's own writes. A turn that cannot affect the simulation may be held in keptAngle_,
 * so the angle has to be read through Angle().
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <bit>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

b2BodyType ToBox2D(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

void Rigidbody2D::CreateBody() {
    if (body_) return;
    b2BodyDef def;
    def.type = ToBox2D(bodyType);
    const Vec3 p = transform().position();
    def.position.Set(p.x * kPhysicsScale, p.y * kPhysicsScale);
    def.angle = transform().RotationZ() * kDegToRad;
    def.bullet = bullet;
    // Leads from the b2Body back to this component, so the component must stay at one address
    // while the body lives.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = scene().physics().world().CreateBody(&def);
    ApplyDefinition();
    // Both poses start equal, so drawing before the first step does not sweep in from the origin.
    previousPosition_ = currentPosition_ = p.XY();
    previousRotation_ = currentRotation_ = transform().RotationZ();
    seenRevision_ = transform().ChainRevision();
    // Colliders that attached to a static body of their own before this body existed move over.
    gameObject().ForEachComponentInChildren<Collider2D>([this](Collider2D& c) {
        if (c.attachedRigidbody() == this && c.OwnsStaticBody()) {
            c.Detach();
            scene().physics().AddCollider(c);
        }
    });
}

void Rigidbody2D::ApplyDefinition() {
    if (!body_) return;
    // The settings below can make the angle matter, so a kept turn goes to the body first.
    SettleKeptTurn();
    body_->SetType(ToBox2D(bodyType));
    body_->SetLinearDamping(linearDrag);
    body_->SetAngularDamping(angularDrag);
    body_->SetGravityScale(gravityScale);
    body_->SetFixedRotation(freezeRotation);
    body_->SetBullet(bullet);
    // Comes last because Box2D works mass out from the shapes again when the type or fixed
    // rotation changes. Inertia scales with mass: shapes giving mass 2 and inertia 0.5, with
    // `mass` 6, make a ratio of 3 and inertia 1.5. A `mass` of zero or less keeps what the shapes
    // gave.
    if (bodyType == BodyType::Dynamic && mass > 0) {
        b2MassData md;
        body_->GetMassData(&md);
        const float ratio = md.mass > 0 ? mass / md.mass : 1.0f;
        md.I = md.I > 0 ? md.I * ratio : mass * 0.1f;
        md.mass = mass;
        body_->SetMassData(&md);
    }
}

void Rigidbody2D::OnEnable() {
    scene().physics().AddBody(*this);
    if (!body_) CreateBody();
    else body_->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
    if (body_) body_->SetEnabled(false);
    scene().physics().RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (!body_) return;
    gameObject().ForEachComponentInChildren<Collider2D>(
        [this](Collider2D& c) {
            // DestroyBody frees the body's fixtures too, so colliders must let go before it runs.
            if (c.body() == body_) c.Detach();
        },
        true);
    scene().physics().world().DestroyBody(body_);
    body_ = nullptr;
    turnKept_ = false;
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x / kPhysicsScale, v.y / kPhysicsScale};
}

// Without a body the value is dropped, not stored for later as mass or drag would be.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x * kPhysicsScale, v.y * kPhysicsScale));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f; }
void Rigidbody2D::SetAngularVelocity(float dps) {
    if (body_) body_->SetAngularVelocity(dps * kDegToRad);
}

void Rigidbody2D::AddForce(Vec2 f) {
    // Force carries one length, so it scales once: 10 on mass 2 for 0.02 s goes in as 5, adds 0.05
    // in Box2D's units, and velocity() reads 0.1 more.
    if (body_) body_->ApplyForceToCenter(b2Vec2(f.x * kPhysicsScale, f.y * kPhysicsScale), true);
}

void Rigidbody2D::AddTorqueImpulse(float impulse) {
    // Angular impulse carries length squared, hence the scale twice: 8 goes in as 2.
    if (body_) body_->ApplyAngularImpulse(impulse * kPhysicsScale * kPhysicsScale, true);
}

void Rigidbody2D::SetMass(float m) {
    mass = m;
    ApplyDefinition();
}
void Rigidbody2D::SetGravityScale(float g) {
    gravityScale = g;
    if (body_) body_->SetGravityScale(g);
}
void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag = d;
    if (body_) body_->SetLinearDamping(d);
}
void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    ApplyDefinition();
}

void Rigidbody2D::SyncToBody() {
    if (!body_) return;
    // Happens even when the transform is unchanged, so drawing starts from the last step's result.
    previousPosition_ = currentPosition_;
    previousRotation_ = currentRotation_;
    const std::uint64_t rev = gameObject().transform().ChainRevision();
    if (rev == seenRevision_) return;
    seenRevision_ = rev;
    const Vec3 p = transform().position();
    const b2Vec2 at(p.x * kPhysicsScale, p.y * kPhysicsScale);
    const float angle = transform().RotationZ() * kDegToRad;
    // A setter handed the value the transform held (the runner squared up on a floor every
    // step, say) moves nothing; telling the body would take its box out of the broad phase and
    // put it back.
    if (turnKept_ && !TurnMovesNothing()) SettleKeptTurn();
    const b2Vec2 now = body_->GetPosition();
    const bool moved = !SameBits(at.x, now.x) || !SameBits(at.y, now.y);
    if (!moved && !SameBits(angle, Angle()) && TurnMovesNothing()) {
        turnKept_ = true;
        keptAngle_ = angle;
        // Wakes the body just as the real SetTransform below does, so keeping a turn does not
        // alter sleeping.
        body_->SetAwake(true);
    } else if (moved || !SameBits(angle, Angle())) {
        body_->SetTransform(at, angle);
        body_->SetAwake(true);
        turnKept_ = false;
    }
    // A teleport is not motion to draw in between.
    previousPosition_ = p.XY();
    previousRotation_ = transform().RotationZ();
}

void Rigidbody2D::SyncFromBody() {
    if (!body_ || bodyType == BodyType::Static) return;
    const b2Vec2 p = body_->GetPosition();
    const float angle = Angle();
    // From the same body pose under an unchanged chain the same pose would be written again
    // (a resting body, most of the time); the last write left the chain's stamp as it was.
    const std::uint64_t stamp = gameObject().transform().ChainPoseStamp();
    if (stamp == syncedStamp_ && SameBits(p.x, syncedX_) && SameBits(p.y, syncedY_) && SameBits(angle, syncedAngle_))
        return;
    syncedStamp_ = stamp;
    syncedX_ = p.x;
    syncedY_ = p.y;
    syncedAngle_ = angle;
    currentPosition_ = {p.x / kPhysicsScale, p.y / kPhysicsScale};
    currentRotation_ = angle * kRadToDeg;
    transform().SetPoseFromPhysics(currentPosition_, currentRotation_);
    // Read after the write; otherwise the next SyncToBody would take the body's own motion for a
    // teleport and drawing would lose its in-between poses.
    seenRevision_ = transform().ChainRevision();
}

float Rigidbody2D::Angle() const { return turnKept_ ? keptAngle_ : body_->GetAngle(); }

void Rigidbody2D::SettleKeptTurn() {
    if (!turnKept_) return;
    turnKept_ = false;
    // Turns the body in place. A turn is only kept while a body exists, and OnDestroy clears the
    // flag, so body_ is not null here.
    body_->SetTransform(body_->GetPosition(), keptAngle_);
}

// An angle acts only through offsets from the origin, and a centred circle has none. A body
// without shapes or joints passes if its rotation is fixed and its centre of mass is at the
// origin.
bool Rigidbody2D::TurnMovesNothing() const {
    const auto atOrigin = [](b2Vec2 v) { return v.x == 0 && v.y == 0; };
    if (!body_->IsFixedRotation() || !atOrigin(body_->GetLocalCenter())) return false;
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
        if (f->GetType() != b2Shape::e_circle || !atOrigin(static_cast<const b2CircleShape*>(f->GetShape())->m_p))
            return false;
    for (const b2JointEdge* e = body_->GetJointList(); e; e = e->next) {
        // Distance joints depend on their anchor points alone, while other kinds may use the
        // body's angle itself.
        if (e->joint->GetType() != e_distanceJoint) return false;
        const auto* rope = static_cast<const b2DistanceJoint*>(e->joint);
        if (!atOrigin(e->joint->GetBodyA() == body_ ? rope->GetLocalAnchorA() : rope->GetLocalAnchorB())) return false;
    }
    return true;
}

}  // namespace platform
