#include "platform/sdl/render_pose.h"

#include <cmath>

#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

bool Moves(const GameObject& o) {
    auto* rb = o.GetComponent<Rigidbody2D>();
    return rb && rb->IsActiveAndEnabled() && rb->body() && rb->bodyType != BodyType::Static;
}

void CollectMoving(RenderPoses& poses, const GameObject& o, std::vector<std::pair<Vec3, Vec3>>& out) {
    out.emplace_back(o.transform().position(), poses.Of(o).position);
    for (const GameObject* c : o.children()) CollectMoving(poses, *c, out);
}

}  // namespace

Vec3 Pose2D::Apply(Vec2 local) const {
    const Vec2 r = Rotate(Vec2{local.x * scale.x, local.y * scale.y}, rotation);
    return {position.x + r.x, position.y + r.y, position.z};
}

RenderPoses::RenderPoses(const Scene& scene, float alpha) : alpha_(Clamp01(alpha)) {
    std::vector<std::pair<Vec3, Vec3>> pairs;
    for (const auto& o : scene.objects())
        if (!o->removed() && o->activeInHierarchy() && Moves(*o)) CollectMoving(*this, *o, pairs);
    for (auto& [raw, drawn] : pairs)
        if (raw != drawn) moving_.push_back({raw, drawn});
}

bool RenderPoses::Interpolated(const GameObject& o, Pose2D& out) const {
    if (!Moves(o)) return false;
    auto* rb = o.GetComponent<Rigidbody2D>();
    const Vec3 p = o.transform().position();
    // Moved by hand since the last step (a reset): nothing to interpolate.
    if ((p.XY() - rb->currentPosition()).SqrLength() > 1e-8f) return false;
    const Vec2 a = rb->previousPosition(), b = rb->currentPosition();
    out.position = {a.x + (b.x - a.x) * alpha_, a.y + (b.y - a.y) * alpha_, p.z};
    out.rotation = LerpAngle(rb->previousRotation(), rb->currentRotation(), alpha_);
    return true;
}

const Pose2D& RenderPoses::Of(const GameObject& o) {
    if (auto it = poses_.find(&o); it != poses_.end()) return it->second;
    Pose2D pose;
    const Transform& t = o.transform();
    const Vec3 ls = t.localScale();
    if (const GameObject* parent = o.parent()) {
        const Pose2D& pp = Of(*parent);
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
    return poses_.emplace(&o, pose).first->second;
}

Vec3 RenderPoses::Follow(Vec3 raw) {
    for (const Moving& m : moving_)
        if ((raw - m.raw).Length() < 1e-4f) return m.drawn;
    return raw;
}

Vec3 RenderPoses::Lag(const GameObject& object) { return Of(object).position - object.transform().position(); }

}  // namespace platform
