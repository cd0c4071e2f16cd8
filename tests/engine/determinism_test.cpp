/*
 * Checks that a seed fixes the outcome of a whole physics run, and that the random ranges keep
 * their bounds. RunPile condenses a simulated pile into one number, which is compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/loop/drivers.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// Drops boxes at seeded places onto a floor and sums where they come to rest.
double RunPile(std::uint64_t seed) {
    Scene scene(seed);
    scene.physics().SetGravity({0, -40});
    auto& floor = scene.CreateObject("floor");
    floor.AddComponent<BoxCollider2D>().size = {100, 1};
    for (int i = 0; i < 20; ++i) {
        auto& b = scene.CreateObject("box");
        // The seed only decides x; the heights are fixed at 5, 7, 9 and so on up to 43.
        b.transform().SetPosition({scene.levelRandom().Range(-10.0f, 10.0f), 5.0f + i * 2.0f, 0});
        b.AddComponent<BoxCollider2D>();
        b.AddComponent<Rigidbody2D>();
    }
    FrameLoop loop(scene);
    HeadlessDriver(loop).RunFor(3);
    double sum = 0;
    // Weighting x by 7 keeps equal and opposite changes in x and y from cancelling out.
    for (auto& o : scene.objects()) sum += o->transform().position().x * 7 + o->transform().position().y;
    return sum;
}

}  // namespace

TEST(Determinism, TheSameSeedGivesTheSameRun) {
    EXPECT_EQ(RunPile(42), RunPile(42));
    // Without this a seed that never reached the boxes would pass.
    EXPECT_NE(RunPile(42), RunPile(43));
}

TEST(Random, RangesFollowTheGamesBounds) {
    Random r(7);
    bool sawLow = false;
    for (int i = 0; i < 1000; ++i) {
        // Whole numbers exclude the upper bound, floats may reach it.
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        const float f = r.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(r.Range(5, 5), 5);
}
