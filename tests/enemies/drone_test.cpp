// The drone on its own: spotting, the chase, crashes, and how destructible sprites break.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "tests/enemies/drone_rig.h"

namespace gameplay {
namespace {

using platform::Vec2;

// The tests build a DroneRig, place a drone around a character held still by Hover, and step the
// physics until the drone spots, chases, crashes or is destroyed. The outcome is read from the
// drone's own flags, the game manager's multiplier and points, the tally and the log. The last two
// tests leave drones aside and break a bare Breakable, to check how its pieces fly and how many
// random draws they take.
class Drones : public IsolatedTest {};

TEST_F(Drones, ASpottedDroneTurnsThenChasesFromRestAlongItsCurve) {
    DroneRig rig;
    rig.Hover();
    rig.Steps();
    // Fourteen units out is beyond the damage radius, which would otherwise break the drone before
    // it could chase.
    auto& drone = rig.DroneAt(rig.PlayerAt() + Vec2{14, 3});
    rig.Steps();
    EXPECT_TRUE(drone.spotted);
    EXPECT_EQ(drone.viewCone->GetComponent<platform::Animator>()->CurrentStateName(), "Alert");
    EXPECT_FALSE(drone.chasing);
    EXPECT_EQ(drone.rb->velocity().Length(), 0);
    ASSERT_TRUE(rig.StepsUntil([&] { return drone.chasing; }, 100));
    EXPECT_EQ(drone.anim->CurrentStateName(), "Drone_Turn");
    EXPECT_FALSE(drone.viewCone->activeSelf());
    EXPECT_LT(drone.rb->velocity().Length(), 0.1f * drone.speed);  // the curve starts at rest
    for (int i = 0; i < 15; ++i) {
        rig.Steps();
        const Vec2 v = drone.rb->velocity();
        EXPECT_NEAR(v.Length(), drone.speed * drone.speedCurve.Evaluate(drone.curveTime), 1e-3f);
        const Vec2 to = rig.PlayerAt() - drone.transform().position().XY();
        // A positive dot product asks only that the drone moves within 90 degrees of the direction
        // to the character, not straight at it.
        EXPECT_GT(v.x * to.x + v.y * to.y, 0);  // homing on the character
    }
}

TEST_F(Drones, AChaserHittingTheCharacterCostsOneStepAndNothingAtOneX) {
    for (int from : {3, 1}) {
        SCOPED_TRACE(from);
        // The log belongs to the fixture and outlasts each pass's rig, so without this the second
        // pass would count two hits.
        log_.Clear();
        DroneRig rig;
        rig.Hover();
        rig.Steps();
        while (rig.gm->multiplier < static_cast<float>(from)) rig.gm->ChangeMultiplier();
        auto& drone = rig.DroneAt(rig.PlayerAt() + Vec2{12, 0});
        ASSERT_TRUE(rig.StepsUntil([&] { return !drone.enabled(); }, 200));
        EXPECT_FALSE(drone.alive);
        EXPECT_EQ(log_.Count("HIT PLAYER"), 1);
        // From 3 the multiplier falls to 2; from 1 it stays at 1, its lowest value.
        EXPECT_EQ(rig.gm->multiplier, std::max(from - 1, 1));
        EXPECT_EQ(rig.gm->bonusPoints, 0);
        EXPECT_EQ(rig.Popups(), 0u);
        EXPECT_TRUE(DroneRig::PiecesOf(drone).destroyed);
        EXPECT_EQ(rig.tally->crashes, 1);
        EXPECT_EQ(rig.tally->kills, 0);
        rig.Steps(10);
        EXPECT_EQ(rig.gm->multiplier, std::max(from - 1, 1));  // once only
    }
}

TEST_F(Drones, AChaserCrashingIntoTheBuildingsBreaksForNothing) {
    const struct {
        const char* tag;
        const char* line;
    } cases[] = {{"Wall", "HIT WALL"}, {"Floor", "HIT FLOOR"}, {"Roof", "HIT ROOF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        log_.Clear();
        DroneRig rig;
        rig.Hover();
        rig.Steps();
        // Raised to 2 first, because at 1 the multiplier cannot fall and a step lost in the crash
        // would not show.
        rig.gm->ChangeMultiplier();
        // The box stands halfway between the character and the drone, so the chase meets it first.
        rig.Box(c.tag, rig.PlayerAt() + Vec2{6, 0}, {1, 6});
        auto& drone = rig.DroneAt(rig.PlayerAt() + Vec2{12, 0});
        ASSERT_TRUE(rig.StepsUntil([&] { return !drone.enabled(); }, 200));
        EXPECT_FALSE(drone.alive);
        EXPECT_EQ(log_.Count(c.line), 1);
        EXPECT_EQ(log_.Count("HIT PLAYER"), 0);
        EXPECT_EQ(rig.gm->multiplier, 2);
        EXPECT_EQ(rig.gm->bonusPoints, 0);
        EXPECT_TRUE(DroneRig::PiecesOf(drone).destroyed);
        // A crash into a building counts as neither; the tally's crashes rise when the drone hits
        // the character.
        EXPECT_EQ(rig.tally->kills + rig.tally->crashes, 0);
    }
}

TEST_F(Drones, AKilledDroneFlashesAndKeepsItsLookUntilTheExplosionEnds) {
    DroneRig rig;
    rig.Hover();
    rig.Steps();
    auto& drone = rig.DroneAt(rig.PlayerAt() + Vec2{30, 0});
    // Called directly from 30 units away, so neither the radius nor a chase takes part. The
    // multiplier rises first, from 1 to 2, and the reward is ten times the new value, hence 20.
    drone.DestroyDrone();
    EXPECT_FALSE(drone.alive);
    EXPECT_EQ(rig.gm->multiplier, 2);
    EXPECT_EQ(rig.gm->bonusPoints, 20);
    auto* look = drone.gameObject().FindChild("Hull")->GetComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(look->enabled());
    rig.Steps();
    EXPECT_EQ(drone.anim->CurrentStateName(), "Drone_Explode");
    EXPECT_FALSE(DroneRig::PiecesOf(drone).bobbingHeight->enabled());
    EXPECT_TRUE(drone.gameObject().FindChild("Flash")->activeSelf());
    // Breaking leaves the hull drawn while the explosion plays. A Breakable has no animator, so
    // its sprite goes inside Destruct itself.
    EXPECT_TRUE(look->enabled());
    rig.Seconds(0.4);
    EXPECT_FALSE(look->enabled());
}

// A hand-made breakable: a sprite, two loose pieces, and nothing else set.
struct Breakable {
    // The scene owns the objects made here and the struct keeps plain pointers to them, so it must
    // not be used once its rig is gone.
    explicit Breakable(DroneRig& rig) {
        auto& o = rig.scene.CreateObject("Crate");
        o.transform().SetPosition({10, 5, 0});
        look = &o.AddComponent<platform::SpriteRenderer>();
        sprite = &o.AddComponent<skyswing::DestrucibleSprite>();
        sprite->sR = look;
        sprite->explodeForce = 30;
        for (int i = 0; i < 2; ++i) {
            auto& piece = rig.scene.CreateObject("piece", &o);
            // Pieces wait inactive under the crate until Destruct switches them on.
            piece.SetActive(false);
            pieces[i] = &piece.AddComponent<platform::Rigidbody2D>();
            pieces[i]->mass = 0.5f;
            sprite->destrucibleParts.emplace_back(&piece);
        }
    }
    platform::SpriteRenderer* look;
    skyswing::DestrucibleSprite* sprite;
    platform::Rigidbody2D* pieces[2];
};

TEST_F(Drones, WithoutSpreadEveryPieceFliesExactlyAlongTheCharactersFacing) {
    DroneRig rig;
    rig.Hover();
    rig.Steps();
    // The character is turned and the crate is not, so a direction of 30 degrees can only come
    // from the character.
    rig.player->transform().SetEulerAngles({0, 0, 30});
    Breakable b(rig);
    rig.Steps();
    b.sprite->Destruct();  // no colliders, no animator, no bobbing: nothing fails
    EXPECT_TRUE(b.sprite->destroyed);
    EXPECT_FALSE(b.look->enabled());  // hidden at once without an animator
    rig.Steps();
    // A force of 30 acts for one step on a mass of 0.5. With a step of 0.02 s that gives 30 * 0.02
    // / 0.5 = 1.2, or about (1.04, 0.6) at 30 degrees. Hover has removed gravity, which would
    // change y.
    const float dv = 30 * rig.scene.time().fixedDeltaTime / 0.5f;
    for (auto* piece : b.pieces) {
        ASSERT_TRUE(piece->gameObject().activeInHierarchy());
        EXPECT_NEAR(piece->velocity().x, std::cos(30 * platform::kDegToRad) * dv, 1e-3f);
        EXPECT_NEAR(piece->velocity().y, std::sin(30 * platform::kDegToRad) * dv, 1e-3f);
    }
}

// Pieces only show: a run that draws no frame leaves them where they are, but takes their
// random draws all the same, so everything after draws what it would have.
TEST_F(Drones, PiecesFlyOnlyWhenFramesAreDrawnAndTakeTheirDrawsEitherWay) {
    std::uint64_t after[2] = {};
    for (const bool drawn : {true, false}) {
        DroneRig rig;
        rig.scene.time().framesDrawn = drawn;
        Breakable b(rig);
        // Seeded after the setup, so both passes enter Destruct with the generator in the same
        // state.
        rig.scene.cosmeticRandom().Seed(7);
        b.sprite->Destruct();
        after[drawn ? 0 : 1] = rig.scene.cosmeticRandom().Fingerprint();
        for (auto* piece : b.pieces) EXPECT_EQ(piece->gameObject().activeSelf(), drawn);
    }
    EXPECT_EQ(after[0], after[1]);
}

}  // namespace
}  // namespace gameplay
