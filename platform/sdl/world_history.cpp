#include "platform/sdl/world_history.h"

#include <algorithm>
#include <cmath>

#include "platform/render/backdrop_sprite.h"
#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/render/line_renderer.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// World units beyond the view an item may lie and still be kept: the frames around it blend in
// between, and a body moving fast may enter the view before the next frame is kept.
constexpr float kViewMargin = 4;

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rotation goes through LerpAngle because a plain blend from 350 to 10 degrees would swing through
// 180.
Pose2D Lerp(const Pose2D& a, const Pose2D& b, float t) {
    return {Lerp(a.position, b.position, t), LerpAngle(a.rotation, b.rotation, t), Lerp(a.scale, b.scale, t)};
}

// How far an item reaches from its pose's position.
float Reach(Vec2 extent, Vec2 scale) { return extent.Length() * std::max(std::abs(scale.x), std::abs(scale.y)); }

// The view is measured at the item's own depth, since a perspective camera sees a wider area
// further away. For a view from x -10 to 10 and a reach of 1, the margin makes 5, so items are
// kept out to x 15.
bool Near(const CameraProjection& cam, Vec3 at, float reach) {
    if (!cam.Visible(at.z)) return false;
    const WorldRect v = cam.VisibleRect(at.z);
    const float m = reach + kViewMargin;
    return at.x >= v.minX - m && at.x <= v.maxX + m && at.y >= v.minY - m && at.y <= v.maxY + m;
}

template <typename F>
void Walk(GameObject& o, F& visit) {
    // An inactive or removed object hides its whole branch, so its children are not visited
    // either.
    if (o.removed() || !o.activeSelf()) return;
    visit(o);
    for (GameObject* c : o.children()) Walk(*c, visit);
}

}  // namespace

WorldHistory::WorldHistory(Settings settings) : settings_(std::move(settings)), view_(std::make_unique<Scene>()) {
    // Reads `settings_` because the parameter has been moved from. Keeping 10 seconds at an
    // interval of 0.5 gives 20 + 2 = 22 slots. The interval must be above zero.
    const auto frames = static_cast<std::size_t>(std::ceil(settings_.seconds / settings_.sampleInterval)) + 2;
    ring_.resize(frames);
    // Index 0 is the empty name, which Intern also returns when the table is full.
    names_.emplace_back();
    nameIndex_.emplace("", 0);
    // Show writes the recorded view into this camera, which it finds again through FindMainCamera.
    GameObject& camera = view_->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
}

WorldHistory::~WorldHistory() = default;

// Only the counters are reset. The slots keep their storage for reuse, and the name table keeps
// its indices.
void WorldHistory::Clear() { head_ = count_ = 0; }

// Age 0 is the oldest frame and `count_ - 1` the newest; `age` must be below `count_`. With 10
// slots, head 2 and count 5, age 0 is slot 7 and age 4 is slot 1. Adding the ring size first keeps
// the unsigned subtraction from wrapping.
const WorldHistory::Frame& WorldHistory::At(std::size_t age) const {
    return ring_[(head_ + ring_.size() - count_ + age) % ring_.size()];
}

double WorldHistory::firstTime() const { return empty() ? 0 : At(0).time; }
double WorldHistory::lastTime() const { return empty() ? 0 : At(count_ - 1).time; }

// Names are only added, so an index stored in an old frame stays valid for as long as the history
// lives.
std::uint16_t WorldHistory::Intern(const std::string& name) {
    if (auto it = nameIndex_.find(name); it != nameIndex_.end()) return it->second;
    if (names_.size() >= 0xFFFF) return 0;  // names past the table's room draw unnamed
    const auto index = static_cast<std::uint16_t>(names_.size());
    names_.push_back(name);
    nameIndex_.emplace(name, index);
    return index;
}

// Called for each drawn frame, but stores one only when the sample interval has passed. `final`
// stores the current moment regardless, so that the history ends exactly there. A scene without a
// main camera leaves the history untouched.
void WorldHistory::Capture(const Scene& scene, float alpha, bool final) {
    Camera* camera = FindMainCamera(scene);
    if (!camera) return;
    const double now = scene.time().time;
    // A clock that went back (a new session on the same history) starts the history again.
    if (count_ > 0 && now < lastTime()) Clear();
    // The factor forgives rounding in the clock: at an interval of 0.1, a frame 0.09995 after the
    // last one is already due.
    if (count_ > 0 && now < lastTime() + settings_.sampleInterval * 0.999) {
        if (!final) return;
        // Steps back onto the newest slot so that the early final frame replaces it. Frame times
        // therefore keep rising by about an interval or more, and the blends can divide by their
        // difference.
        head_ = (head_ + ring_.size() - 1) % ring_.size();
        --count_;
    }

    Frame& frame = ring_[head_];
    frame.time = now;
    // Clearing keeps each vector's capacity, so a slot that has been round the ring seldom
    // allocates.
    frame.items.clear();
    frame.points.clear();
    frame.particles.clear();
    RenderPoses& poses = poses_;
    // Must come before the calls to Lag and Of below, which answer for this scene and alpha.
    poses.Reset(scene, alpha);
    Vec3 at = camera->transform().position();
    frame.followed = false;
    if (!settings_.cameraFollowsTag.empty())
        if (GameObject* target = scene.FindWithTag(settings_.cameraFollowsTag)) {
            const Vec3 lag = poses.Lag(*target);
            // The camera takes on the followed object's lag in x and y but keeps its own depth, so
            // camera and object belong to the same drawn moment.
            at = at + Vec3{lag.x, lag.y, 0};
            frame.followed = true;
            frame.followedAt = poses.Of(*target).position;
        }
    frame.camera = at;
    frame.fieldOfView = camera->fieldOfView;
    frame.minAspect = camera->minAspect;
    frame.backdropViewHeight = camera->backdropViewHeight;
    frame.background = camera->background;
    // Built from the adjusted camera position, so items are culled against the view being
    // recorded.
    const CameraProjection cam(at, camera->fieldOfView, camera->screenSize.x, camera->screenSize.y, camera->minAspect);

    // The reference points into `frame.items` and holds only until the next item is added, so each
    // branch fills in its item at once.
    auto add = [&](const Component& c, Kind kind, int order, const std::string& look, const Pose2D& pose) -> Item& {
        Item& item = frame.items.emplace_back();
        // The component's address serves as a key for matching between frames. Show compares it
        // but does not follow it, since the component may be gone by then.
        item = {&c, kind, Intern(look), Intern(c.gameObject().name()), order, pose, {}, {}, 0, 0, false, false, 0, {}, {}};
        return item;
    };
    auto visit = [&](GameObject& o) {
        for (const auto& owned : o.components()) {
            const Component* c = owned.get();
            if (!c->enabled() || std::find(ignored_.begin(), ignored_.end(), c) != ignored_.end()) continue;
            if (auto* b = dynamic_cast<const BackdropSprite*>(c)) {
                if (b->sprite.empty()) continue;
                Item& item = add(*b, Kind::Backdrop, b->sortingOrder, b->sprite, poses.Of(o));
                // Backdrops are kept without a view test. Their `additive` field carries `opaque`,
                // and `flag` means tiling here but flipping for sprites and local space for
                // particles; Place reads them back by kind.
                item.color = b->color, item.size = b->size, item.flag = b->tileHorizontal, item.additive = b->opaque;
                item.spacing = b->spacing, item.fillAbove = b->fillAbove, item.fillBelow = b->fillBelow;
            } else if (auto* s = dynamic_cast<const ShapeRenderer*>(c)) {
                if (!ShapeStyles::Get(s->style).visible) continue;
                const Pose2D& pose = poses.Of(o);
                Vec2 extent = s->size * 0.5f;
                // Outline points may lie beyond the nominal size, so the extent grows to the
                // furthest on each axis. A 2 x 2 shape with points (-3, 1) and (1, 2) gets the
                // extent (3, 2).
                for (Vec2 p : s->points) extent = {std::max(extent.x, std::abs(p.x)), std::max(extent.y, std::abs(p.y))};
                if (!Near(cam, pose.position, Reach(extent, pose.scale) + ShapeStyles::Get(s->style).glowWidth)) continue;
                Item& item = add(*s, Kind::Shape, s->sortingOrder, s->style, pose);
                item.color = s->tint, item.size = s->size;
                // The start is noted before the points are appended; start and count together mark
                // this item's share of the array.
                item.first = static_cast<std::uint32_t>(frame.points.size());
                for (Vec2 p : s->points) frame.points.push_back({p.x, p.y, 0});
                item.count = static_cast<std::uint32_t>(s->points.size());
            } else if (auto* r = dynamic_cast<const SpriteRenderer*>(c)) {
                const Pose2D& pose = poses.Of(o);
                if (r->sprite.empty() || !Near(cam, pose.position, Reach(r->size * 0.5f, pose.scale))) continue;
                Item& item = add(*r, Kind::Sprite, r->sortingOrder, r->sprite, pose);
                item.color = r->color, item.size = r->size, item.flag = r->flipX;
            } else if (auto* l = dynamic_cast<const LineRenderer*>(c)) {
                if (l->points.size() < 2) continue;
                Item& item = add(*l, Kind::Line, l->sortingOrder, "", poses.Of(o));
                // A line has no size of its own, so the width travels in `size`, and Place takes
                // it from `size.x`.
                item.color = l->color, item.size = {l->width, l->width};
                item.first = static_cast<std::uint32_t>(frame.points.size());
                for (Vec3 p : l->points) frame.points.push_back(poses.Follow(p));
                item.count = static_cast<std::uint32_t>(l->points.size());
            } else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) {
                if (p->particles().empty()) continue;
                const Pose2D& pose = poses.Of(o);
                Item& item = add(*p, Kind::Particles, p->sortingOrder, p->sprite, pose);
                item.color = p->color, item.flag = p->localSpace, item.additive = p->additive;
                item.first = static_cast<std::uint32_t>(frame.particles.size());
                for (const Particle& particle : p->particles()) {
                    // Tested by world position, because a particle in local space is stored
                    // relative to its object. The particle itself is copied unchanged.
                    const Vec2 w = p->WorldPosition(particle);
                    if (Near(cam, {w.x, w.y, pose.position.z}, particle.size.Length())) frame.particles.push_back(particle);
                }
                item.count = static_cast<std::uint32_t>(frame.particles.size()) - item.first;
                // The item was added before culling. If no particle survived it is still the last
                // one and owns no range, so it can simply be dropped.
                if (item.count == 0) frame.items.pop_back();
            }
        }
    };
    for (const auto& o : scene.objects())
        if (!o->parent()) Walk(*o, visit);

    // The head moves only once the slot is filled. A full ring then overwrites its oldest frame on
    // the next capture.
    head_ = (head_ + 1) % ring_.size();
    // The trim that follows looks at the second oldest frame, so one frame at or before the cutoff
    // remains to blend from. Keeping 10 seconds at time 30, a frame at 19.9 stays while the next
    // is at 20.1.
    count_ = std::min(count_ + 1, ring_.size());
    // Frames older than the time kept leave (the ring holds a little more for uneven frames).
    while (count_ > 1 && At(1).time <= now - settings_.seconds) --count_;
}

// Binary search over rising times for the last frame at or before `t`. With frames at 1, 2 and 3,
// a time of 2.5 gives index 1; a time before the first gives 0. Callers rule out an empty history
// first.
std::size_t WorldHistory::FrameBefore(double t) const {
    std::size_t lo = 0, hi = count_;  // the first frame later than t
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (At(mid).time <= t) lo = mid + 1;
        else hi = mid;
    }
    return lo == 0 ? 0 : lo - 1;
}

std::optional<Vec3> WorldHistory::FollowedAt(double t) const {
    if (empty()) return std::nullopt;
    const std::size_t i = FrameBefore(t);
    const Frame& a = At(i);
    if (!a.followed) return std::nullopt;
    // No blend when there is no later frame, when the later one followed nothing, or when `t` is
    // not past this frame.
    if (i + 1 >= count_ || !At(i + 1).followed || t <= a.time) return a.followedAt;
    const Frame& b = At(i + 1);
    return Lerp(a.followedAt, b.followedAt, static_cast<float>(std::clamp((t - a.time) / (b.time - a.time), 0.0, 1.0)));
}

WorldHistory::StandIn& WorldHistory::StandInAt(std::size_t index) {
    while (standIns_.size() <= index) {
        GameObject& o = view_->CreateObject("StandIn");
        StandIn s{&o, &o.AddComponent<BackdropSprite>(), &o.AddComponent<ShapeRenderer>(), &o.AddComponent<SpriteRenderer>(),
                  &o.AddComponent<LineRenderer>(), &o.AddComponent<ParticleSystem>()};
        // Stopped because its particles are handed over from the record by SetParticles.
        s.particles->Stop();
        standIns_.push_back(s);
    }
    return standIns_[index];
}

void WorldHistory::Place(StandIn& standIn, const Item& item, const Item* other, float f, const Frame& frame,
                         const Frame* otherFrame) {
    // `f` runs from this item (0) to the other (1).
    const Pose2D pose = other ? Lerp(item.pose, other->pose, f) : item.pose;
    const Color color = other ? Lerp(item.color, other->color, f) : item.color;
    GameObject& o = *standIn.object;
    o.SetActive(true);
    if (o.name() != names_[item.object]) o.SetName(names_[item.object]);
    o.transform().SetPosition(pose.position);
    o.transform().SetEulerAngles({0, 0, pose.rotation});
    o.transform().SetLocalScale({pose.scale.x, pose.scale.y, 1});
    BackdropSprite* backdrop = standIn.backdrop;
    ShapeRenderer* shape = standIn.shape;
    SpriteRenderer* sprite = standIn.sprite;
    LineRenderer* line = standIn.line;
    ParticleSystem* particles = standIn.particles;
    // One component is enabled and the rest are switched off, which hides what an earlier item
    // left in them.
    backdrop->SetEnabled(item.kind == Kind::Backdrop);
    shape->SetEnabled(item.kind == Kind::Shape);
    sprite->SetEnabled(item.kind == Kind::Sprite);
    line->SetEnabled(item.kind == Kind::Line);
    particles->SetEnabled(item.kind == Kind::Particles);
    switch (item.kind) {
        case Kind::Backdrop:
            backdrop->sprite = names_[item.look], backdrop->color = color, backdrop->size = item.size;
            backdrop->sortingOrder = item.order, backdrop->tileHorizontal = item.flag, backdrop->opaque = item.additive;
            backdrop->spacing = item.spacing, backdrop->fillAbove = item.fillAbove, backdrop->fillBelow = item.fillBelow;
            break;
        case Kind::Shape:
            shape->style = names_[item.look], shape->tint = color, shape->size = item.size, shape->sortingOrder = item.order;
            shape->points.clear();
            for (std::uint32_t i = 0; i < item.count; ++i) shape->points.push_back(frame.points[item.first + i].XY());
            break;
        case Kind::Sprite:
            sprite->sprite = names_[item.look], sprite->color = color, sprite->size = item.size;
            sprite->sortingOrder = item.order, sprite->flipX = item.flag;
            break;
        case Kind::Line: {
            line->color = color, line->width = item.size.x, line->sortingOrder = item.order;
            line->points.resize(item.count);
            // Points are paired by index, so a line that gained or lost points between the frames
            // is shown unblended.
            const bool blend = other && otherFrame && other->count == item.count;
            for (std::uint32_t i = 0; i < item.count; ++i) {
                const Vec3 p = frame.points[item.first + i];
                line->points[i] = blend ? Lerp(p, otherFrame->points[other->first + i], f) : p;
            }
            break;
        }
        case Kind::Particles:
            particles->sprite = names_[item.look], particles->color = color, particles->sortingOrder = item.order;
            particles->localSpace = item.flag, particles->additive = item.additive;
            particles->SetParticles(frame.particles.data() + item.first, item.count);
            break;
    }
}

// Times outside the history show its first or last frame.
void WorldHistory::Show(double t) {
    if (empty()) return;
    const std::size_t i = FrameBefore(t);
    const Frame& a = At(i);
    const Frame* b = i + 1 < count_ ? &At(i + 1) : nullptr;
    // With frames at 2.0 and 2.1, a time of 2.075 gives f = 0.75. The later frame is then the
    // base, and its items are blended 0.25 of the way back to the earlier one.
    const float f = b ? static_cast<float>(std::clamp((t - a.time) / (b->time - a.time), 0.0, 1.0)) : 0;
    // The nearer frame says what is there; the other only blends the poses of what both hold.
    const bool late = b && f >= 0.5f;
    const Frame& base = late ? *b : a;
    const Frame* other = late ? &a : b;
    const float towardOther = late ? 1 - f : f;

    if (auto* camera = FindMainCamera(*view_)) {
        // The camera position blends from the earlier to the later frame by `f`, whichever is the
        // base; the lens settings and background switch with the base.
        camera->transform().SetPosition(b ? Lerp(a.camera, b->camera, f) : a.camera);
        camera->fieldOfView = base.fieldOfView, camera->minAspect = base.minAspect;
        camera->backdropViewHeight = base.backdropViewHeight, camera->background = base.background;
    }
    matches_.clear();
    if (other)
        for (std::size_t k = 0; k < other->items.size(); ++k) matches_.emplace(other->items[k].key, k);
    for (std::size_t k = 0; k < base.items.size(); ++k) {
        const Item& item = base.items[k];
        const Item* match = nullptr;
        // With no other frame the map is empty, so `other` is used only when it is set.
        if (auto it = matches_.find(item.key); it != matches_.end()) {
            const Item& candidate = other->items[it->second];
            // An address may be reused by a new component: blend only what is plainly the same.
            if (candidate.kind == item.kind && candidate.look == item.look) match = &candidate;
        }
        Place(StandInAt(k), item, match, towardOther, base, other);
    }
    for (std::size_t k = base.items.size(); k < standIns_.size(); ++k) standIns_[k].object->SetActive(false);
}

}  // namespace platform
