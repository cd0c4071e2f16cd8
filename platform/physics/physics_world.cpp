#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/physics/collider2d.h"
#include "platform/physics/distance_joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

struct PhysicsWorld::ContactEvent {
    Collider2D* a;
    Collider2D* b;
    Handle<Component> aLife, bLife;
    bool begin;
    Vec2 point, normal;
};

namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

struct PairKey {
    Collider2D* a;
    Collider2D* b;
    auto operator<=>(const PairKey&) const = default;
};

PairKey Ordered(Collider2D* a, Collider2D* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

struct Touching {
    int count = 0;
    bool beganThisStep = false;
    std::uint64_t order = 0;  // begin order: lasting contacts are handed out in it, not by address
    Handle<Component> aLife, bLife;
    Vec2 point, normal;
};

}  // namespace

// Box2D calls back while the world is locked, so contacts are only recorded here and handed to
// components after the step (or, for fixtures destroyed outside a step, at the next dispatch).
struct PhysicsWorld::Listener : b2ContactListener {
    std::vector<ContactEvent> events;
    std::map<PairKey, Touching> touching;
    std::uint64_t nextOrder = 0;
    // Kept between steps so handing out contacts allocates nothing in steady play.
    std::vector<ContactEvent> dispatching;
    std::vector<std::pair<PairKey, Touching>> lasting;
    std::vector<Handle<Component>> targets;
    bool delivering = false;
    // Nodes of ended contacts, kept for the next contacts to begin.
    std::vector<std::map<PairKey, Touching>::node_type> spareNodes;

    Touching& TouchingOf(const PairKey& key) {
        if (auto it = touching.find(key); it != touching.end()) return it->second;
        if (spareNodes.empty()) return touching[key];
        auto node = std::move(spareNodes.back());
        spareNodes.pop_back();
        node.key() = key;
        return touching.insert(std::move(node)).position->second;
    }
    void Forget(const PairKey& key) {
        auto node = touching.extract(key);
        if (!node) return;
        node.mapped() = Touching{};  // lets go of the colliders' handles now
        spareNodes.push_back(std::move(node));
    }

    // Room for a busy step from the start, so the lists do not grow during play.
    Listener() {
        events.reserve(256);
        dispatching.reserve(256);
        lasting.reserve(256);
        spareNodes.reserve(256);
    }

    void Record(b2Contact* contact, bool begin) {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b || a == b) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const Vec2 point{wm.points[0].x / kPhysicsScale, wm.points[0].y / kPhysicsScale};
        events.push_back({a, b, Handle<Component>(a), Handle<Component>(b), begin, point, {wm.normal.x, wm.normal.y}});
    }
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }
};

// Box2D destroys a body's joints with it; the joint components hear of it so none keeps a
// pointer to a freed joint.
struct PhysicsWorld::JointWatcher : b2DestructionListener {
    void SayGoodbye(b2Joint* joint) override {
        if (auto* owner = reinterpret_cast<DistanceJoint2D*>(joint->GetUserData().pointer)) owner->Forget();
    }
    void SayGoodbye(b2Fixture*) override {}
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f * kPhysicsScale))),
      listener_(std::make_unique<Listener>()), jointWatcher_(std::make_unique<JointWatcher>()),
      batchRays_(std::make_unique<BatchRays>()) {
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(jointWatcher_.get());
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
}

void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity(b2Vec2(g.x * kPhysicsScale, g.y * kPhysicsScale)); }

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x / kPhysicsScale, g.y / kPhysicsScale};
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    auto set = [&](int from, int to) {
        auto& m = layerMasks_[static_cast<std::size_t>(from)];
        m = collide ? (m | LayerBit(to)) : (m & ~LayerBit(to));
    };
    set(a, b);
    set(b, a);
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    ++revision_;
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}
void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
    ++revision_;
    std::erase(bodies_, &body);
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    ++revision_;
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
    if (std::find(pending_.begin(), pending_.end(), &c) == pending_.end()) pending_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    ++revision_;
    std::erase(colliders_, &c);
    std::erase(pending_, &c);
}

void PhysicsWorld::ResolvePending() {
    if (pending_.empty()) return;
    ++revision_;
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto* c : pending) c->Attach();
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float length, std::uint32_t mask) {
    ResolvePending();
    RaycastHit2D result;
    const float len = direction.Length();
    if (len <= 0 || length <= 0) return result;
    const Vec2 dir = direction * (1.0f / len);
    const b2Vec2 p1(origin.x * kPhysicsScale, origin.y * kPhysicsScale);
    const b2Vec2 p2((origin.x + dir.x * length) * kPhysicsScale, (origin.y + dir.y * length) * kPhysicsScale);
    if (b2DistanceSquared(p1, p2) <= 0) return result;

    struct Closest : b2RayCastCallback {
        std::uint32_t mask;
        b2Fixture* fixture = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            if ((f->GetFilterData().categoryBits & mask) == 0) return -1;
            fixture = f;
            point = p;
            normal = n;
            fraction = fr;
            return fr;
        }
    } cb;
    cb.mask = mask;
    world_->RayCast(&cb, p1, p2);
    if (!cb.fixture) return result;
    result.collider = ColliderOf(cb.fixture);
    result.point = {cb.point.x / kPhysicsScale, cb.point.y / kPhysicsScale};
    result.normal = {cb.normal.x, cb.normal.y};
    result.distance = cb.fraction * length;
    return result;
}

namespace {

// A ray as Raycast casts it, in Box2D's units; `ok` is false where Raycast returns no hit at once.
struct BoxRay {
    bool ok = false;
    b2Vec2 p1, p2;
};

BoxRay MakeRay(const PhysicsWorld::Ray& r, PhysicsWorld::RayCandidates::Heading& heading) {
    BoxRay ray;
    if (std::memcmp(&heading.direction, &r.direction, sizeof r.direction) != 0) {
        const float len = r.direction.Length();
        heading.direction = r.direction;
        heading.usable = len > 0;  // a direction of no length (or none at all) casts nothing
        heading.unit = heading.usable ? r.direction * (1.0f / len) : Vec2{};
    }
    if (!heading.usable || r.length <= 0) return ray;
    const Vec2 dir = heading.unit;
    ray.p1 = b2Vec2(r.origin.x * kPhysicsScale, r.origin.y * kPhysicsScale);
    ray.p2 = b2Vec2((r.origin.x + dir.x * r.length) * kPhysicsScale, (r.origin.y + dir.y * r.length) * kPhysicsScale);
    ray.ok = b2DistanceSquared(ray.p1, ray.p2) > 0;
    return ray;
}

// Hands `found` each proxy on a layer in `mask` whose box overlaps `box`, in the order of the
// tree's walk.
template <typename Found>
void Gather(const b2BroadPhase& broadPhase, const b2AABB& box, std::uint32_t mask, Found&& found) {
    struct Callback {
        const b2BroadPhase& broadPhase;
        std::uint32_t mask;
        Found& found;
        bool QueryCallback(int proxyId) {
            auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
            if (proxy->fixture->GetFilterData().categoryBits & mask) found(proxy, broadPhase.GetFatAABB(proxyId));
            return true;
        }
    } callback{broadPhase, mask, found};
    broadPhase.Query(&callback, box);
}

void GatherCandidates(const b2BroadPhase& broadPhase, const b2AABB& box, std::uint32_t mask, std::uint64_t revision,
                      PhysicsWorld::RayCandidates& candidates) {
    candidates.found.clear();
    Gather(broadPhase, box, mask, [&](const b2FixtureProxy* proxy, const b2AABB& fat) {
        candidates.Keep({proxy, fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y});
    });
    candidates.lowerX = box.lowerBound.x;
    candidates.lowerY = box.lowerBound.y;
    candidates.upperX = box.upperBound.x;
    candidates.upperY = box.upperBound.y;
    candidates.mask = mask;
    candidates.revision = revision;
}

// Whether candidates gathered over a larger box still answer for `box`: the leaves a smaller
// box reaches are among those of the larger one, in the same order, and the others are passed
// over by each ray's own box test.
bool Covers(const PhysicsWorld::RayCandidates& candidates, const b2AABB& box, std::uint32_t mask,
            std::uint64_t revision) {
    return candidates.revision == revision && candidates.mask == mask && candidates.lowerX <= box.lowerBound.x &&
           candidates.lowerY <= box.lowerBound.y && candidates.upperX >= box.upperBound.x &&
           candidates.upperY >= box.upperBound.y;
}

// One ray against the proxies gathered for it: the tests and the clipping of Box2D's own tree
// walk, leaf by leaf, keeping the closest hit as Raycast's callback keeps it.
RaycastHit2D CastAmong(const BoxRay& ray, float length, const PhysicsWorld::RayCandidates& candidates) {
    RaycastHit2D hit;
    b2RayCastInput input{ray.p1, ray.p2, 1.0f};
    b2AABB segment;
    auto clip = [&](float fraction) {
        const b2Vec2 t = ray.p1 + fraction * (ray.p2 - ray.p1);
        segment.lowerBound = b2Min(ray.p1, t);
        segment.upperBound = b2Max(ray.p1, t);
    };
    clip(1.0f);
    // The ray's axis, made only once a box lies across the ray's own box: most rays meet none.
    bool haveAxis = false;
    b2Vec2 v, absV;
    const b2FixtureProxy* best = nullptr;
    b2Vec2 point, normal;
    for (const auto& c : candidates.found) {
        b2AABB box;
        box.lowerBound.Set(c.lowerX, c.lowerY);
        box.upperBound.Set(c.upperX, c.upperY);
        if (!b2TestOverlap(box, segment)) continue;
        if (!haveAxis) {
            b2Vec2 r = ray.p2 - ray.p1;
            r.Normalize();
            v = b2Cross(1.0f, r);
            absV = b2Abs(v);
            haveAxis = true;
        }
        if (b2Abs(b2Dot(v, ray.p1 - box.GetCenter())) - b2Dot(absV, box.GetExtents()) > 0.0f) continue;
        auto* proxy = static_cast<const b2FixtureProxy*>(c.proxy);
        b2RayCastOutput output;
        if (!proxy->fixture->RayCast(&output, input, proxy->childIndex)) continue;
        const float fraction = output.fraction;
        best = proxy;
        point = (1.0f - fraction) * ray.p1 + fraction * ray.p2;
        normal = output.normal;
        input.maxFraction = fraction;
        if (fraction == 0.0f) break;  // the tree walk stops at a zero clip
        clip(fraction);
    }
    if (!best) return hit;
    hit.collider = ColliderOf(best->fixture);
    hit.point = {point.x / kPhysicsScale, point.y / kPhysicsScale};
    hit.normal = {normal.x, normal.y};
    hit.distance = input.maxFraction * length;
    return hit;
}

}  // namespace

struct PhysicsWorld::BatchRays {
    std::vector<BoxRay> rays;
};

std::size_t PhysicsWorld::RaycastBatch(std::span<const Ray> rays, std::uint32_t mask, std::span<RaycastHit2D> hits,
                                       bool stopAtHit, RayCandidates& candidates) {
    ResolvePending();
    const std::size_t count = std::min(rays.size(), hits.size());
    b2AABB all;
    all.lowerBound.Set(b2_maxFloat, b2_maxFloat);
    all.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
    std::vector<BoxRay>& boxRays = batchRays_->rays;
    boxRays.clear();
    if (candidates.headings.size() < count) candidates.headings.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const BoxRay& ray = boxRays.emplace_back(MakeRay(rays[i], candidates.headings[i]));
        if (!ray.ok) continue;
        // The far end as the ray's own box test computes it, which may round past p2.
        const b2Vec2 end = ray.p1 + 1.0f * (ray.p2 - ray.p1);
        all.lowerBound = b2Min(all.lowerBound, b2Min(ray.p1, b2Min(ray.p2, end)));
        all.upperBound = b2Max(all.upperBound, b2Max(ray.p1, b2Max(ray.p2, end)));
    }
    if (all.lowerBound.x > all.upperBound.x) {
        std::fill_n(hits.begin(), count, RaycastHit2D{});
        return count;
    }
    // Every proxy a ray's own tree walk could test overlaps the box of all rays; those on no
    // layer in `mask` are left out, as Raycast's callback passes over them.
    if (!Covers(candidates, all, mask, revision_))
        GatherCandidates(world_->GetContactManager().m_broadPhase, all, mask, revision_, candidates);

    std::size_t first = count;
    for (std::size_t i = 0; i < count; ++i) {
        const BoxRay& ray = boxRays[i];
        hits[i] = ray.ok ? CastAmong(ray, rays[i].length, candidates) : RaycastHit2D{};
        if (hits[i] && first == count) {
            first = i;
            if (stopAtHit) break;
        }
    }
    return first;
}

void PhysicsWorld::GatherRayCandidates(Vec2 lower, Vec2 upper, std::uint32_t mask, RayCandidates& candidates) {
    ResolvePending();
    b2AABB box;
    box.lowerBound.Set(lower.x * kPhysicsScale, lower.y * kPhysicsScale);
    box.upperBound.Set(upper.x * kPhysicsScale, upper.y * kPhysicsScale);
    GatherCandidates(world_->GetContactManager().m_broadPhase, box, mask, revision_, candidates);
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t mask) {
    ResolvePending();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        std::uint32_t mask;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (c && (f->GetFilterData().categoryBits & mask) && f->TestPoint(p) &&
                std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
            return true;
        }
    } q;
    q.p = b2Vec2(point.x * kPhysicsScale, point.y * kPhysicsScale);
    q.mask = mask;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(0.001f, 0.001f);
    box.upperBound = q.p + b2Vec2(0.001f, 0.001f);
    world_->QueryAABB(&q, box);
    return q.found;
}

void PhysicsWorld::OverlapPoints(std::span<const Vec2> points, std::uint32_t mask,
                                 std::vector<std::pair<std::size_t, Collider2D*>>& found,
                                 std::vector<const void*>& scratch) {
    found.clear();
    if (points.empty()) return;
    ResolvePending();
    const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
    // The box OverlapPoint asks about, around one point.
    auto around = [](Vec2 point) {
        const b2Vec2 p(point.x * kPhysicsScale, point.y * kPhysicsScale);
        b2AABB box;
        box.lowerBound = p - b2Vec2(0.001f, 0.001f);
        box.upperBound = p + b2Vec2(0.001f, 0.001f);
        return box;
    };
    b2AABB all = around(points[0]);
    for (const Vec2 point : points) all.Combine(around(point));
    // The tree's walk meets leaves in one order whatever the box, so the leaves of a point's own
    // query come in the same order among those of the box around all points.
    scratch.clear();
    Gather(broadPhase, all, mask, [&](const b2FixtureProxy* proxy, const b2AABB&) { scratch.push_back(proxy); });
    for (std::size_t i = 0; i < points.size(); ++i) {
        const b2AABB box = around(points[i]);
        const b2Vec2 p(points[i].x * kPhysicsScale, points[i].y * kPhysicsScale);
        const std::size_t before = found.size();
        for (const void* c : scratch) {
            auto* proxy = static_cast<const b2FixtureProxy*>(c);
            if (!b2TestOverlap(broadPhase.GetFatAABB(proxy->proxyId), box) || !proxy->fixture->TestPoint(p)) continue;
            Collider2D* collider = ColliderOf(proxy->fixture);
            if (!collider) continue;
            const auto seen = std::find_if(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
                                           [&](const auto& f) { return f.second == collider; });
            if (seen == found.end()) found.emplace_back(i, collider);
        }
    }
}

void PhysicsWorld::Step(float dt) {
    ++revision_;
    ResolvePending();
    for (auto* b : bodies_) b->SyncToBody();
    Collider2D::FollowAll(colliders_);
    for (auto& [key, t] : listener_->touching) t.beganThisStep = false;
    world_->Step(dt, 8, 3);
    for (auto* b : bodies_) b->SyncFromBody();
    ++revision_;
}

void PhysicsWorld::Deliver(Collider2D& self, Collider2D& other, int phase, Vec2 point, Vec2 normal) {
    const bool trigger = self.isTrigger || other.isTrigger;
    Handle<Component> selfLife(&self), otherLife(&other);
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
        receivers[1] = &rb->gameObject();
    // A callback never hands out contacts itself, but should one ever, it gets a list of its own.
    std::vector<Handle<Component>> own;
    const bool reuse = !listener_->delivering;
    std::vector<Handle<Component>>& targets = reuse ? listener_->targets : own;
    listener_->delivering = true;
    struct Done {
        bool& flag;
        bool reset;
        ~Done() {
            if (reset) flag = false;
        }
    } done{listener_->delivering, reuse};
    for (GameObject* obj : receivers) {
        if (!obj) continue;
        targets.clear();
        for (auto& c : obj->components())
            if (phase != 1 || !c->IgnoresStay(trigger)) targets.emplace_back(c.get());
        for (auto& h : targets) {
            if (!selfLife || !otherLife) return;
            Component* c = h.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (trigger) {
                if (phase == 0) c->OnTriggerEnter(other);
                else if (phase == 1) c->OnTriggerStay(other);
                else c->OnTriggerExit(other);
            } else {
                const Collision2D col{&other, &self, point, normal};
                if (phase == 0) c->OnCollisionEnter(col);
                else if (phase == 1) c->OnCollisionStay(col);
                else c->OnCollisionExit(col);
            }
        }
    }
}

void PhysicsWorld::DispatchContacts() {
    DispatchEvents();
    auto& touching = listener_->touching;
    auto lasting = std::move(listener_->lasting);
    lasting.clear();
    for (auto& [key, t] : touching)
        if (!t.beganThisStep && t.count > 0) lasting.emplace_back(key, t);
    std::sort(lasting.begin(), lasting.end(), [](auto& x, auto& y) { return x.second.order < y.second.order; });
    for (auto& [key, t] : lasting) {
        if (t.aLife && t.bLife) Deliver(*key.a, *key.b, 1, t.point, t.normal * -1.0f);
        if (t.aLife && t.bLife) Deliver(*key.b, *key.a, 1, t.point, t.normal);
    }
    lasting.clear();
    listener_->lasting = std::move(lasting);
}

void PhysicsWorld::DispatchEvents() {
    // Contacts with several child shapes (edge chains) count as one pair while any touches.
    auto events = std::move(listener_->dispatching);
    events.clear();
    events.swap(listener_->events);
    for (auto& e : events) {
        const PairKey key = Ordered(e.a, e.b);
        auto& t = listener_->TouchingOf(key);
        if (e.begin) {
            if (t.count++ > 0) continue;
            t.beganThisStep = true;
            t.order = listener_->nextOrder++;
            t.aLife = e.aLife;
            t.bLife = e.bLife;
            t.point = e.point;
            t.normal = e.normal;
            if (e.aLife && e.bLife) Deliver(*e.a, *e.b, 0, e.point, e.normal * -1.0f);
            if (e.aLife && e.bLife) Deliver(*e.b, *e.a, 0, e.point, e.normal);
        } else {
            if (--t.count > 0) continue;
            listener_->Forget(key);
            if (e.aLife && e.bLife) Deliver(*e.a, *e.b, 2, e.point, e.normal * -1.0f);
            if (e.aLife && e.bLife) Deliver(*e.b, *e.a, 2, e.point, e.normal);
        }
    }
    events.clear();
    listener_->dispatching = std::move(events);
}

}  // namespace platform
