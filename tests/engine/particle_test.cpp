// Particle systems: emission, what new particles start with, and collisions reported to the
// system's components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/loop/frame_loop.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// Small scenes are built around one particle system, which is advanced by calling Simulate
// directly, without a frame loop. Live particles are compared with values worked out from the
// settings. For collisions, a Hits component beside the system collects the names of the objects
// touched, and that list is checked against the boxes' layers, the particles left and the
// positions predicted for each step.
struct Hits : Component {
    std::vector<std::string> names;
    void OnParticleCollision(GameObject& other) override { names.push_back(other.name()); }
};

void AddBox(Scene& scene, const char* name, int layer, Vec3 at, Vec2 size) {
    auto& o = scene.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider2D>().size = size;
}

// A point emitter whose particles collide with layer 4, reporting to `hits`.
ParticleSystem& AddCollidingEmitter(Scene& scene, GameObject* parent, Hits*& hits) {
    auto& o = scene.CreateObject("Emitter", parent);
    auto& p = o.AddComponent<ParticleSystem>();
    // This has to sit on the emitter's own object, whose components receive the reports. The scene
    // owns it; the caller only gets a pointer to read.
    hits = &o.AddComponent<Hits>();
    p.shape = EmitShape::Point;
    p.collision = true;
    p.collidesWith = LayerBit(4);
    return p;
}

TEST(Particles, EmitAtTheirRateWithTheStartValuesAndNothingAtLifetimeZero) {
    Scene scene;
    auto& o = scene.CreateObject("Emitter");
    o.transform().SetPosition({10, 0, 0});
    auto& p = o.AddComponent<ParticleSystem>();
    p.rateOverTime = 50;
    p.startSpeed = 4;
    p.startSize = 0.5f;
    p.startSizeXMultiplier = 6;
    p.startSizeYMultiplier = 8;
    p.startLifetime = 2;
    p.shapeSize = {2, 1};
    p.direction = 90;
    scene.Load();
    // 50 per second for half a second gives the 25 particles expected below.
    p.Simulate(0.5f);
    ASSERT_EQ(p.particles().size(), 25u);
    for (const Particle& q : p.particles()) {
        EXPECT_NEAR(q.velocity.Length(), 4, 1e-4f);
        EXPECT_NEAR(q.velocity.x, 0, 1e-4f);
        EXPECT_FLOAT_EQ(q.size.x, 3);
        EXPECT_FLOAT_EQ(q.size.y, 4);
        EXPECT_LE(std::abs(q.position.x), 1);
        // At speed 4 a particle would rise 2 units in half a second, so staying within half the
        // shape's height shows that the call that emits particles does not move them.
        EXPECT_LE(std::abs(q.position.y), 0.5f);
        EXPECT_NEAR(p.WorldPosition(q).x, q.position.x + 10, 1e-4f);
    }
    p.Simulate(2.1f);  // the first ones die of age; new ones come
    // The 25 earlier particles outlive their 2 seconds within this call, and 50 * 2.1 = 105 new
    // ones start at age 0. Rounding may shift the count by one.
    EXPECT_NEAR(static_cast<double>(p.particles().size()), 105, 1);
    for (const Particle& q : p.particles()) EXPECT_EQ(q.age, 0);
    p.startLifetime = 0;
    p.Simulate(3);
    EXPECT_TRUE(p.particles().empty());
}

TEST(Particles, AParticleTouchingAColliderReportsItToTheSystemsComponentsAndDies) {
    Scene scene;
    AddBox(scene, "Target", 4, {3, 0, 0}, {1, 4});
    AddBox(scene, "OtherLayer", 5, {-3, 0, 0}, {1, 4});
    Hits* hits = nullptr;
    auto& p = AddCollidingEmitter(scene, nullptr, hits);
    p.spread = 180;
    p.rateOverTime = 0;
    p.startSpeed = 10;
    p.startLifetime = 5;
    scene.Load();
    p.Emit(40);
    // Each step covers 10 * 0.02 = 0.2 units, too little to jump a box 1 unit wide. The run lasts
    // 1.2 seconds of a 5-second lifetime, so no particle dies of age.
    for (int i = 0; i < 60; ++i) p.Simulate(0.02f);
    EXPECT_FALSE(hits->names.empty());
    for (const auto& n : hits->names) EXPECT_EQ(n, "Target");
    // Each report must have cost a particle: after 5 hits at most 35 may be left.
    EXPECT_LT(p.particles().size(), 40u - hits->names.size() + 1);
}

// Under a scaled, mirrored and turned parent a stream's far end lies well beyond what its local
// spread suggests; each step must report a touch exactly when some particle ends it inside.
TEST(Particles, TouchesUnderAStretchedParentAreReportedOnTheStepTheyHappen) {
    Scene scene;
    AddBox(scene, "Target", 4, {0, 8, 0}, {2, 1});
    auto& parent = scene.CreateObject("Parent");
    // A local point (2, 0) is scaled to (8, 0) and turned to (0, 8), the middle of the target.
    parent.transform().SetLocalScale({4, -4, 1});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    Hits* hits = nullptr;
    auto& p = AddCollidingEmitter(scene, &parent, hits);
    p.rateOverTime = 50;
    p.startSpeed = 1;
    p.startLifetime = 10;
    scene.Load();
    const float dt = 0.02f;
    int steps = 0;
    for (; steps < 150; ++steps) {
        bool inside = false;
        for (const Particle& q : p.particles()) {
            // Worked out before Simulate, from where each particle will end the step. One that
            // reaches its lifetime in that step is left out, as it dies without a report.
            const Vec2 w = p.transform().TransformPoint(Vec3(q.position + q.velocity * dt)).XY();
            inside = inside || (q.age + dt < q.lifetime && std::abs(w.x) < 1 && std::abs(w.y - 8) < 0.5f);
        }
        const std::size_t before = hits->names.size();
        p.Simulate(dt);
        ASSERT_EQ(hits->names.size() > before, inside) << "step " << steps;
    }
    // Guards against a run in which nothing ever touched and every step agreed trivially.
    EXPECT_GT(hits->names.size(), 10u);
}

}  // namespace
