#pragma once
// A particle emitter: emission over time from a shape, each particle's start lifetime, speed
// and size (with a multiplier per axis), simulated in the frame update in the object's frame or
// the world's; particles that touch a collider on the collision layers report it to every
// component of the system's object (OnParticleCollision) and die. The front end draws them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component.h"

namespace platform {

enum class EmitShape { Point, Box, Circle };

struct Particle {
    Vec2 position;  // in the system's object frame (local space) or the world
    Vec2 velocity;
    Vec2 size;      // x along the emission direction's frame x, y across
    float age = 0;
    float lifetime = 0;
};

class ParticleSystem : public Component {
public:
    // Given to each new particle; changing them leaves living particles as they are.
    float startLifetime = 1;  // seconds; 0 or less emits nothing visible
    float startSpeed = 5;     // world units per second
    float startSize = 0.3f;   // world units, times the per-axis multipliers
    float startSizeXMultiplier = 1;
    float startSizeYMultiplier = 1;

    float rateOverTime = 30;  // particles per second while playing
    int maxParticles = 300;
    EmitShape shape = EmitShape::Box;
    Vec2 shapeSize{1, 1};     // the box, or the circle's diameter (x)
    Vec2 shapeOffset{};       // the shape's centre in the object frame
    float direction = 0;      // degrees in the object frame: where new particles head
    float spread = 0;         // degrees either side of `direction`
    bool localSpace = true;   // particles move with the object

    bool collision = false;
    std::uint32_t collidesWith = 0xFFFFFFFFu;  // layer bits

    std::string sprite;       // empty: a flat quad
    Color color{};
    bool additive = true;
    int sortingOrder = 0;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    [[nodiscard]] bool isPlaying() const { return playing_; }
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // Holds exactly these particles, as a stand-in showing a recorded moment does.
    void SetParticles(const Particle* first, std::size_t count) { particles_.assign(first, first + count); }
    // A particle's position in the world.
    [[nodiscard]] Vec2 WorldPosition(const Particle& p) const;

    void Update() override;
    // Advances by `dt` seconds: ages, moves, reports collisions, emits. Update calls it.
    void Simulate(float dt);

private:
    void Report(GameObject& other);
    // Whether any collider on the collision layers is near enough to the live particles that one
    // might touch it: a cheap box test in the broad phase, so that most frames transform no
    // particle and look up no point.
    bool AnythingNear();

    bool playing_ = true;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
    // The collision lookup's scratch space, kept so that it allocates nothing in steady play.
    std::vector<Vec2> probes_;
    std::vector<std::size_t> probed_;
    std::vector<std::pair<std::size_t, Collider2D*>> overlaps_;
    std::vector<const void*> scratch_;
    PhysicsWorld::RayCandidates nearby_;
};

}  // namespace platform
