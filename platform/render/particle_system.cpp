#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    return localSpace ? transform().TransformPoint({p.position.x, p.position.y, 0}).XY() : p.position;
}

void ParticleSystem::Emit(int count) {
    if (startLifetime <= 0) return;
    Random& random = scene().cosmeticRandom();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec2 at = shapeOffset;
        if (shape == EmitShape::Box) {
            at = at + Vec2{random.Range(-0.5f, 0.5f) * shapeSize.x, random.Range(-0.5f, 0.5f) * shapeSize.y};
        } else if (shape == EmitShape::Circle) {
            const float a = random.Range(0.0f, 360.0f) * kDegToRad;
            // The square root spreads points evenly over the disc: half the radius holds a quarter
            // of the area, and a random value of 0.25 gives just that half.
            const float r = std::sqrt(random.Value()) * shapeSize.x * 0.5f;
            at = at + Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        const float heading = (direction + random.Range(-spread, spread)) * kDegToRad;
        Vec2 v{std::cos(heading) * startSpeed, std::sin(heading) * startSpeed};
        if (!localSpace) {
            at = transform().TransformPoint({at.x, at.y, 0}).XY();
            v = transform().TransformDirection({v.x, v.y, 0}).XY();
        }
        particles_.push_back({at, v, {startSize * startSizeXMultiplier, startSize * startSizeYMultiplier}, 0,
                              startLifetime});
    }
}

void ParticleSystem::Update() { Simulate(time().deltaTime); }

void ParticleSystem::Report(GameObject& other) {
    // Handles are gathered first because a handler may change the component list while it is being
    // walked; each is checked again before its call.
    std::vector<Handle<Component>> targets;
    for (auto& c : gameObject().components()) targets.emplace_back(c.get());
    Handle<GameObject> otherLife(&other);
    for (auto& h : targets)
        if (Component* c = h.Get(); c && otherLife && c->IsActiveAndEnabled()) c->OnParticleCollision(other);
}

bool ParticleSystem::AnythingNear() {
    bool any = false;
    Vec2 lo{}, hi{};
    for (const Particle& p : particles_) {
        if (p.age >= p.lifetime) continue;
        lo = any ? Vec2{std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)} : p.position;
        hi = any ? Vec2{std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)} : p.position;
        any = true;
    }
    // With no live particle there is no lookup at all, as before.
    if (!any) return false;
    if (localSpace) {
        // No turn stretches a distance and no scale stretches it more than its larger factor, so
        // every particle's image lies within this circle round the middle's. Each point's own
        // rounding stays far inside the margin below.
        float stretch = 1;
        for (const Transform* t = &transform(); t; t = t->Parent()) {
            const Vec3 s = t->localScale();
            stretch *= std::max(std::abs(s.x), std::abs(s.y));
        }
        const Vec2 middle = transform().TransformPoint({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0}).XY();
        const float radius = (hi - lo).Length() / 2 * stretch;
        lo = middle - Vec2{radius, radius};
        hi = middle + Vec2{radius, radius};
    }
    // Past the lookup's own box round each point, and past rounding relative to the coordinates.
    const float reach = std::max({std::abs(lo.x), std::abs(lo.y), std::abs(hi.x), std::abs(hi.y)});
    const float margin = 0.05f + reach * 1e-4f;
    // Asked wherever the exact lookup would have been asked first, so the world settles what it
    // had pending at the same moment.
    scene().physics().GatherRayCandidates(lo - Vec2{margin, margin}, hi + Vec2{margin, margin}, collidesWith,
                                          nearby_);
    return !nearby_.found.empty();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    std::vector<Handle<GameObject>> touched;
    // Where a particle is matters only to the drawing and the collision test.
    if (collision || time().framesDrawn) {
        for (auto& p : particles_) {
            p.age += dt;
            p.position = p.position + p.velocity * dt;
        }
    } else {
        for (auto& p : particles_) p.age += dt;
    }
    if (collision && AnythingNear()) {
        // The live particles' points are looked up in one query.
        probes_.clear();
        probed_.clear();
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            if (particles_[i].age >= particles_[i].lifetime) continue;
            probes_.push_back(WorldPosition(particles_[i]));
            probed_.push_back(i);
        }
        scene().physics().OverlapPoints(probes_, collidesWith, overlaps_, scratch_);
        for (const auto& [probe, c] : overlaps_) {
            touched.emplace_back(&c->gameObject());
            auto& p = particles_[probed_[probe]];
            p.age = p.lifetime;  // spent on what it hit
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_) {
        emitDebt_ += rateOverTime * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    // Reported after the walk: a handler may switch things off or emit.
    for (auto& o : touched)
        if (o) Report(*o);
}

}  // namespace platform
