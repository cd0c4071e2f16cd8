// The slipstream: how it follows the character's speed, and its particles' kills.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "tests/enemies/drone_rig.h"
#include "world/slip_stream.h"

namespace gameplay {
namespace {

using platform::Vec2;

// Fixture that adds nothing to IsolatedTest; it gives the slipstream's tests their suite name.
class Slipstream : public IsolatedTest {};

// The values of one slipstream compared as a set: four particle lifetimes, the lines' speed and
// the glow's two size multipliers.
struct Settings {
    float front, top, bot, glow, lineSpeed, glowX, glowY;
};

// Takes lineSpeed from the top lines alone, so ExpectSettings must look at the bottom lines' speed
// itself.
Settings Read(const skyswing::SlipStream& s) {
    return {s.frontShield->startLifetime, s.topLines->startLifetime, s.botLines->startLifetime,
            s.transition->startLifetime, s.topLines->startSpeed, s.transition->startSizeXMultiplier,
            s.transition->startSizeYMultiplier};
}

// One lineSpeed is wanted of both line systems, so a change that reaches only the top or only the
// bottom lines fails here.
void ExpectSettings(const skyswing::SlipStream& s, const Settings& want) {
    const Settings got = Read(s);
    EXPECT_FLOAT_EQ(got.front, want.front);
    EXPECT_FLOAT_EQ(got.top, want.top);
    EXPECT_FLOAT_EQ(got.bot, want.bot);
    EXPECT_FLOAT_EQ(got.glow, want.glow);
    EXPECT_FLOAT_EQ(got.lineSpeed, want.lineSpeed);
    EXPECT_FLOAT_EQ(s.botLines->startSpeed, want.lineSpeed);
    EXPECT_FLOAT_EQ(got.glowX, want.glowX);
    EXPECT_FLOAT_EQ(got.glowY, want.glowY);
}

TEST_F(Slipstream, ShowsAboveSixtyScaledBySpeedAndKeepsItsSettingsAtExactlySixty) {
    DroneRig rig;
    rig.Hover();
    auto& stream = *rig.player->gameObject().GetComponentInChildren<skyswing::SlipStream>();
    auto at = [&](float speed) {
        // The speed is set before the steps run, so the settings read after at() answer to this
        // speed.
        rig.body->SetVelocity({speed, 0});
        rig.Steps();
    };
    rig.Steps();
    ExpectSettings(stream, {0, 0, 0, 0, 1, 1, 10});  // still: nothing shows
    at(75);
    // The sizes follow the speed: 75 / 25 = 3 for the lines, 75 * 0.12 = 9 and 75 * 0.16 = 12 for
    // the glow. At 100 the same factors give 4, 12 and 16.
    ExpectSettings(stream, {1, 10, 10, 1, 3, 9, 12});
    at(60);
    // Scaling at 60 would give 2.4, 7.2 and 9.6; the values of 75 stay because exactly 60 neither
    // updates the settings nor switches them off.
    ExpectSettings(stream, {1, 10, 10, 1, 3, 9, 12});
    // Off again: the glow's width keeps its last value, only its height is set.
    const Settings off{0, 0, 0, 0, 1, 9, 10};
    at(59);
    ExpectSettings(stream, off);
    at(60);
    // The same speed of 60 now keeps the stream off, as it was at 59.
    ExpectSettings(stream, off);
    at(100);
    ExpectSettings(stream, {1, 10, 10, 1, 4, 12, 16});
    EXPECT_FALSE(stream.frontShield->particles().empty());
}

TEST_F(Slipstream, ItsParticlesKillADroneThatIsNotChasingOnly) {
    DroneRig rig;
    rig.Hover();
    rig.Steps();
    // Turned away from the character, so it does not spot it on its own.
    auto& drone = rig.DroneAt(rig.PlayerAt() + Vec2{8, 0}, 180);
    auto& spray = rig.scene.CreateObject("Spray");
    // The emitter stands 2 units short of the drone. At speed 20 a particle covers that in 0.1 s,
    // well within its lifetime and the half seconds run below.
    spray.transform().SetPosition({rig.PlayerAt().x + 6, rig.PlayerAt().y, 0});
    auto& particles = spray.AddComponent<platform::ParticleSystem>();
    particles.shape = platform::EmitShape::Point;
    particles.startSpeed = 20;
    particles.startLifetime = 1;
    particles.collision = true;
    particles.collidesWith = platform::LayerBit(skyswing::layers::kEnemies);
    spray.AddComponent<skyswing::SlipStreamCollision>();
    rig.Steps();
    drone.chasing = true;  // as if it had turned: the particles leave it alone
    rig.Seconds(0.5);
    EXPECT_TRUE(drone.alive);
    EXPECT_FALSE(DroneRig::PiecesOf(drone).destroyed);
    // Only the flag changes between the two halves, so the kill can be put down to it.
    drone.chasing = false;
    rig.Seconds(0.5);
    EXPECT_FALSE(drone.alive);
    EXPECT_TRUE(DroneRig::PiecesOf(drone).destroyed);
    EXPECT_EQ(rig.tally->kills, 1);
    EXPECT_EQ(rig.gm->multiplier, 2);
    EXPECT_EQ(rig.gm->bonusPoints, 20);
}

}  // namespace
}  // namespace gameplay
