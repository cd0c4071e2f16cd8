/*
 * Moves points, directions and angles between an object's local frame and the world by walking the
 * parent chain. World setters convert into the parent's frame and then go through the local
 * setters, which end in Changed. That call raises the revision, takes a new pose stamp and queues
 * followers, whereas a physics write takes only the stamp. The stamp is what makes cached world
 * positions below go stale.
 */
#include "platform/scene/transform.h"

#include <array>
#include <bit>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-9 rounds to exactly 360
// after the addition, and the last line turns that into 0 to keep the range half-open.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

Vec3 Wrap360(Vec3 e) { return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)}; }

}  // namespace

void Transform::TellFollowers(const GameObject& o, Scene& scene) {
    // The count includes descendants, so a zero here skips the whole subtree.
    if (o.transform_.followersBelow_ == 0) return;
    for (PoseFollower* f = o.transform_.followers_; f; f = f->next) scene.FollowerMoved(*f);
    for (const GameObject* child : o.children_) TellFollowers(*child, scene);
}

void Transform::Changed() {
    ++revision_;
    Scene& scene = owner_.scene();
    poseStamp_ = scene.NextPoseStamp();
    TellFollowers(owner_, scene);
}

void Transform::CountFollowers(GameObject* from, std::int64_t n) {
    // For n = -1 the cast wraps to the largest value, and the unsigned addition then takes one
    // off.
    for (GameObject* o = from; o; o = o->parent_) o->transform_.followersBelow_ += static_cast<std::uint64_t>(n);
}

// The node itself is linked in, not copied, so it must stay alive and in place until
// RemoveFollower.
void Transform::AddFollower(PoseFollower& follower) {
    follower.next = followers_;
    followers_ = &follower;
    CountFollowers(&owner_, 1);
}

void Transform::RemoveFollower(PoseFollower& follower) {
    for (PoseFollower** at = &followers_; *at; at = &(*at)->next)
        if (*at == &follower) {
            *at = follower.next;
            follower.next = nullptr;
            CountFollowers(&owner_, -1);
            break;
        }
    owner_.scene().ForgetFollower(follower);
}

namespace {
[[gnu::noinline]] void Retrig(float deg, std::uint32_t bits, float& c, float& s, std::uint32_t& key) {
    c = std::cos(deg * kDegToRad);
    s = std::sin(deg * kDegToRad);
    key = bits;
}
}  // namespace

inline Vec3 Transform::Turn(Vec3 v, float deg, Trig& t) {
    // Comparing bits keeps +0 and -0 apart and lets a NaN angle match itself.
    if (const auto bits = std::bit_cast<std::uint32_t>(deg); bits != t.angleBits) Retrig(deg, bits, t.c, t.s, t.angleBits);
    return {v.x * t.c - v.y * t.s, v.x * t.s + v.y * t.c, v.z};
}


Vec3 Transform::TransformPoint(Vec3 local) const {
    // Up the chain in a loop: each level is applied exactly as it would be one call at a time.
    Vec3 p = local;
    // Scale, then turn, then shift: (1, 0) at scale 2, turn 90 and position (5, 0) becomes (5, 2).
    for (const Transform* t = this; t; t = t->Parent()) {
        const Vec3 scaled{p.x * t->localScale_.x, p.y * t->localScale_.y, p.z * t->localScale_.z};
        p = Turn(scaled, t->localEuler_.z, t->turn_) + t->localPosition_;
    }
    return p;
}

inline Vec3 Transform::FromParent(Vec3 inParent) const {
    // Undoes TransformPoint's steps in reverse order: (5, 2) goes to (0, 2), then (2, 0), then (1,
    // 0).
    const Vec3 r = Turn(inParent - localPosition_, -localEuler_.z, unturn_);
    // Dividing by 1 changes no bit, and most objects are not scaled: their divisions are skipped.
    if (localScale_.x == 1 && localScale_.y == 1 && localScale_.z == 1) return r;
    // An axis scaled to zero cannot be inverted; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = Parent();
    // The recursion applies the topmost ancestor first, since each level expects a point in its
    // parent's frame.
    return FromParent(p ? p->InverseTransformPoint(world) : world);
}

Vec3 Transform::TransformDirection(Vec3 local) const { return Rotate(local, RotationZ()); }
Vec3 Transform::InverseTransformDirection(Vec3 world) const { return Rotate(world, -RotationZ()); }

// Worked out again only after something in the chain changed pose or parent.
void Transform::WorkOutPosition(std::uint64_t stamp) const {
    // Needs a parent; position() answers for top-level objects before calling this.
    position_ = parent_->TransformPoint(localPosition_);
    positionStamp_ = stamp;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetLocalPosition(Vec3 local) {
    localPosition_ = local;
    Changed();
}

float Transform::RotationZ() const {
    float z = localEuler_.z;
    for (const Transform* p = Parent(); p; p = p->Parent()) z += p->localEuler_.z;
    return Wrap360(z);
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const Transform* p = Parent(); p; p = p->Parent()) e = e + p->localEuler_;
    return Wrap360(e);
}

void Transform::SetEulerAngles(Vec3 world) {
    Vec3 parentEuler{};
    for (const Transform* p = Parent(); p; p = p->Parent()) parentEuler = parentEuler + p->localEuler_;
    // The difference is stored unwrapped: world 30 under a parent at 350 stores -320, which reads
    // back as 30.
    SetLocalEulerAngles(world - parentEuler);
}

Vec3 Transform::localEulerAngles() const { return Wrap360(localEuler_); }

void Transform::SetLocalEulerAngles(Vec3 local) {
    localEuler_ = local;
    Changed();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Changed();
}

Vec3 Transform::right() const { return TransformDirection({1, 0, 0}); }
Vec3 Transform::up() const { return TransformDirection({0, 1, 0}); }

void Transform::SetRight(Vec3 direction) {
    // A zero direction has no angle, so the rotation stays as it is.
    if (direction.x == 0 && direction.y == 0) return;
    const Vec3 e = eulerAngles();
    SetEulerAngles({e.x, e.y, std::atan2(direction.y, direction.x) * kRadToDeg});
}

void Transform::SetPoseFromPhysics(Vec2 worldPosition, float worldRotationZ) {
    const Transform* p = Parent();
    // Physics is flat, so the current world depth is carried over.
    const Vec3 world{worldPosition.x, worldPosition.y, position().z};
    const Vec3 local = p ? p->InverseTransformPoint(world) : world;
    const float turn = worldRotationZ - (p ? p->RotationZ() : 0.0f);
    // Compared bit for bit: a zero that changes sign is a change.
    const auto bits = [](Vec3 v) { return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                                     std::bit_cast<std::uint32_t>(v.z)}; };
    // Returning before the stamp keeps cached positions below valid for a body at rest.
    if (bits(local) == bits(localPosition_) && std::bit_cast<std::uint32_t>(turn) == std::bit_cast<std::uint32_t>(localEuler_.z))
        return;
    // Written directly, because Changed would raise the revision and queue the followers.
    localPosition_ = local;
    localEuler_.z = turn;
    poseStamp_ = owner_.scene().NextPoseStamp();
}

}  // namespace platform
