// Kills by the damage radius: what they are worth, which drones they take, and how the radius
// grows with speed.
#include <gtest/gtest.h>

#include "platform/physics/collider2d.h"
#include "tests/enemies/drone_rig.h"

namespace gameplay {
namespace {

using platform::Vec2;

class Kills : public IsolatedTest {};

void RaiseTo(skyswing::GameManager& gm, int step) {
    while (gm.multiplier < static_cast<float>(step)) gm.ChangeMultiplier();
}

TEST_F(Kills, ADroneInTheRadiusIsAStepUpAndTenPointsTimesTheNewStep) {
    const struct {
        int from, to, points;
    } cases[] = {{1, 2, 20}, {2, 3, 30}, {4, 5, 50}, {5, 5, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        DroneRig rig;
        rig.Hover();
        rig.Steps();
        RaiseTo(*rig.gm, c.from);
        rig.gm->timer = 1;
        auto& drone = rig.DroneAt(rig.PlayerAt() + Vec2{3, 0});
        rig.Steps();
        EXPECT_EQ(rig.gm->multiplier, c.to);
        EXPECT_EQ(rig.gm->bonusPoints, c.points);
        EXPECT_GT(rig.gm->timer, rig.gm->timerLength - 0.05f);  // refilled, at 5x too
        EXPECT_EQ(rig.Popups(), 1u);
        EXPECT_TRUE(DroneRig::PiecesOf(drone).destroyed);
        EXPECT_FALSE(drone.gameObject().GetComponent<platform::CircleCollider2D>()->enabled());
        EXPECT_TRUE(drone.alive);  // this kill ends the drone by breaking it, not through the drone
        EXPECT_EQ(rig.tally->kills, 1);
        EXPECT_EQ(rig.analytics->enemyKillCount, 1);
        EXPECT_EQ(rig.analytics->KillFrames(), 1u);  // the statistics saw the kill in its frame
    }
}

TEST_F(Kills, TwoDronesInOneStepAreTwoKillsAndNoDroneCountsTwice) {
    DroneRig rig;
    rig.Hover();
    rig.Steps();
    auto& a = rig.DroneAt(rig.PlayerAt() + Vec2{3, 0});
    auto& b = rig.DroneAt(rig.PlayerAt() + Vec2{-3, 1});
    rig.Steps();
    EXPECT_EQ(rig.gm->multiplier, 3);
    EXPECT_EQ(rig.gm->bonusPoints, 20 + 30);
    EXPECT_EQ(rig.Popups(), 2u);
    // The wrecks leave the radius and come back: nothing more.
    for (auto* d : {&a, &b}) d->transform().SetPosition({40, 40, 0});
    rig.Steps(2);
    for (auto* d : {&a, &b}) d->transform().SetPosition({rig.PlayerAt().x + 2, rig.PlayerAt().y, 0});
    rig.Steps(2);
    EXPECT_EQ(rig.tally->kills, 2);
    EXPECT_EQ(rig.gm->bonusPoints, 50);
    EXPECT_EQ(rig.analytics->enemyKillCount, 1);
}

TEST_F(Kills, ASpottedDroneIsKillableUntilItTurnsAndAChasingOnePassesThroughTheRadius) {
    DroneRig rig;
    rig.Hover();
    rig.Steps();
    // Just outside the radius, its sight cone over the character.
    auto& spotted = rig.DroneAt(rig.PlayerAt() + Vec2{7, 0});
    rig.Steps(3);
    ASSERT_TRUE(spotted.spotted);
    ASSERT_EQ(spotted.anim->CurrentStateName(), "Drone_Spot");
    EXPECT_EQ(rig.tally->kills, 0);
    spotted.transform().SetPosition({rig.PlayerAt().x + 3, rig.PlayerAt().y, 0});
    rig.Steps();
    EXPECT_EQ(rig.tally->kills, 1);
    EXPECT_FALSE(spotted.chasing);

    auto& chaser = rig.DroneAt(rig.PlayerAt() + Vec2{12, 0});
    ASSERT_TRUE(rig.StepsUntil([&] { return chaser.chasing; }, 100));
    EXPECT_FALSE(chaser.gameObject().GetComponent<platform::CircleCollider2D>() == nullptr);
    ASSERT_TRUE(rig.StepsUntil([&] { return !chaser.alive; }, 200));
    EXPECT_EQ(rig.tally->kills, 1);
    EXPECT_EQ(rig.tally->crashes, 1);
}

TEST_F(Kills, TheRadiusScalesWithSpeedAboveFiftyAndReachesFurther) {
    const struct {
        float speed, scale;
        bool reached;  // a drone 7.5 units off the runner's path
    } cases[] = {{40, 1, false}, {50, 1, false}, {100, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        DroneRig rig;
        rig.Hover();
        rig.Steps();
        rig.body->SetVelocity({c.speed, 0});
        rig.Steps();
        EXPECT_FLOAT_EQ(rig.radius->transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(rig.radius->transform().localScale().y, c.scale);
        // Turned away, so it never spots the runner coming.
        rig.DroneAt(rig.PlayerAt() + Vec2{15, 7.5f}, 180);
        ASSERT_TRUE(rig.StepsUntil([&] { return rig.PlayerAt().x > 25; }, 100));
        EXPECT_EQ(rig.tally->kills, c.reached ? 1 : 0);
    }
}

}  // namespace
}  // namespace gameplay
