/*
 * Works out where objects are drawn and keeps the answers in a hash table for the frame. Reset
 * must run first: it sets the fraction, empties the table and lists the objects whose drawn place
 * differs from the simulated one. Of then builds a pose on top of the parent's, replaces its place
 * and angle with interpolated ones for a moving body, and stores it; Follow searches the list, and
 * Lag compares Of with the transform.
 */
#include "platform/sdl/render_pose.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

bool Moves(const GameObject& o) {
    auto* rb = o.GetComponent<Rigidbody2D>();
    return rb && rb->IsActiveAndEnabled() && rb->body() && rb->bodyType != BodyType::Static;
}

template <typename List>
void CollectMoving(RenderPoses& poses, const GameObject& o, List& out) {
    out.push_back({o.transform().position(), poses.Of(o).position});
    for (const GameObject* c : o.children()) CollectMoving(poses, *c, out);
}

}  // namespace

Vec3 Pose2D::Apply(Vec2 local) const {
    const Vec2 r = Rotate(Vec2{local.x * scale.x, local.y * scale.y}, rotation);
    return {position.x + r.x, position.y + r.y, position.z};
}

void RenderPoses::Reset(const Scene& scene, float alpha) {
    alpha_ = Clamp01(alpha);
    // The size stays a power of two, which Home's mask needs, and at least twice the object count:
    // 100 objects give 256 slots.
    std::size_t size = 64;
    while (size < scene.objects().size() * 2) size *= 2;
    if (slots_.size() < size) slots_.assign(size, Slot{});
    else
        for (Slot& s : slots_) s.object = nullptr;
    used_ = 0;
    moving_.clear();
    for (const auto& o : scene.objects())
        if (!o->removed() && o->activeInHierarchy() && Moves(*o)) CollectMoving(*this, *o, moving_);
    // Objects drawn where they are simulated need no entry, which keeps Follow's linear search
    // short.
    std::erase_if(moving_, [](const Moving& m) { return m.raw == m.drawn; });
}

std::size_t RenderPoses::Home(const GameObject* object) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull) &
           (slots_.size() - 1);
}

void RenderPoses::Insert(const GameObject* object, const Pose2D& pose) {
    // Keeping half of the slots free makes probing short and guarantees an empty slot, which is
    // what ends the search loops here and in Of.
    if ((used_ + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(64, slots_.size() * 2));
    std::size_t i = Home(object);
    while (slots_[i].object) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = {object, pose};
    ++used_;
}

void RenderPoses::Rehash(std::size_t size) {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    used_ = 0;
    for (const Slot& s : old)
        if (s.object) Insert(s.object, s.pose);
}

bool RenderPoses::Interpolated(const GameObject& o, Pose2D& out) const {
    if (!Moves(o)) return false;
    auto* rb = o.GetComponent<Rigidbody2D>();
    const Vec3 p = o.transform().position();
    // Moved by hand since the last step (a reset): nothing to interpolate.
    if ((p.XY() - rb->currentPosition()).SqrLength() > 1e-8f) return false;
    const Vec2 a = rb->previousPosition(), b = rb->currentPosition();
    // With x going from 2 to 3 and alpha_ at 0.25, the body is drawn at 2.25. Depth comes from the
    // transform, as the body's positions are flat.
    out.position = {a.x + (b.x - a.x) * alpha_, a.y + (b.y - a.y) * alpha_, p.z};
    out.rotation = LerpAngle(rb->previousRotation(), rb->currentRotation(), alpha_);
    return true;
}

Pose2D RenderPoses::Of(const GameObject& o) {
    if (!slots_.empty())
        for (std::size_t i = Home(&o); slots_[i].object; i = (i + 1) & (slots_.size() - 1))
            if (slots_[i].object == &o) return slots_[i].pose;
    Pose2D pose;
    const Transform& t = o.transform();
    const Vec3 ls = t.localScale();
    if (const GameObject* parent = o.parent()) {
        const Pose2D pp = Of(*parent);
        pose.scale = {pp.scale.x * ls.x, pp.scale.y * ls.y};
        pose.rotation = pp.rotation + t.localEulerAngles().z;
        const Vec3 lp = t.localPosition();
        pose.position = pp.Apply({lp.x, lp.y});
        pose.position.z = pp.position.z + lp.z;
    } else {
        pose.scale = {ls.x, ls.y};
        pose.rotation = t.RotationZ();
        pose.position = t.position();
    }
    Pose2D moving;
    if (Interpolated(o, moving)) {
        pose.position = moving.position;
        pose.rotation = moving.rotation;
    }
    // The slot is searched for anew, because the call for the parent may have inserted poses or
    // moved the table.
    Insert(&o, pose);
    return pose;
}

Vec3 RenderPoses::Follow(Vec3 raw) {
    for (const Moving& m : moving_)
        if ((raw - m.raw).Length() < 1e-4f) return m.drawn;
    return raw;
}

Vec3 RenderPoses::Lag(const GameObject& object) { return Of(object).position - object.transform().position(); }

}  // namespace platform
