/*
 * Ages, moves and emits the particles of one component. Each frame Update passes the time step to
 * Simulate, which looks up what the particles touch, drops the spent ones, emits new ones and only
 * then tells the object's components about the hits. Positions are kept in the object's frame or
 * the world's, depending on localSpace, and WorldPosition turns either into world coordinates.
 */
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
    if (collision) {
        // The live particles' points are looked up in one query.
        probes_.clear();
        probed_.clear();
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            // Spent particles are skipped, so probe numbers can differ from particle indices and
            // probed_ maps them back.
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
    // Erasing any earlier would shift the indices held in probed_.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_) {
        emitDebt_ += rateOverTime * dt;
        // Whole particles are emitted and the fraction is carried over: at 30 per second and steps
        // of 0.02 s the debt goes to 0.6, then 1.2, which emits one and keeps 0.2.
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    // Reported after the walk: a handler may switch things off or emit.
    for (auto& o : touched)
        if (o) Report(*o);
}

}  // namespace platform
