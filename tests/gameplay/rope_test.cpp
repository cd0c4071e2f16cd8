// The anchor search, attaching and cutting the rope, the flip, how a swing ends and how the rope
// is reeled in, and the camera and ground strip that follow the character.
#include <gtest/gtest.h>

#include <cmath>

#include "player/camera_follow.h"
#include "tests/support/isolated_test.h"
#include "tests/support/rig.h"

namespace gameplay {
namespace {

using platform::Vec2;

// Each helper takes the rig as an argument because the tests build their own, some of them a fresh
// one per case.
class RopeRig : public IsolatedTest {
protected:
    // A box so small that only the ray at `degrees` meets it, `distance` from `from`.
    static platform::GameObject& MarkAt(Rig& rig, Vec2 from, float degrees, float distance) {
        // The distance goes to the box's centre, so a ray stops slightly short of it at the near
        // face. From (10, 5) at 60 degrees and distance 10 the centre is about (15, 13.66). Tests
        // that need the exact anchor ask HitPoint instead.
        const float a = degrees * platform::kDegToRad;
        return rig.Box("Untagged", {from.x + std::cos(a) * distance, from.y + std::sin(a) * distance}, {0.05f, 0.05f});
    }
    static Vec2 HitPoint(Rig& rig, Vec2 from, float degrees) {
        // Casts the same kind of ray as the search, on the world layer and 20 units long, so a
        // mark has to lie nearer than that.
        const float a = degrees * platform::kDegToRad;
        return rig.scene.physics().Raycast(from, {std::cos(a), std::sin(a)}, 20, platform::LayerBit(Rig::kWorld)).point;
    }
    // Holds the button until the hold counts.
    static void Hold(Rig& rig) {
        // A failed ASSERT in here returns from this helper but not from the calling test, which is
        // why several callers assert ropeActive straight afterwards.
        rig.Press();
        ASSERT_TRUE(rig.StepsUntil([&] { return !rig.button->buttonLift; }, 20));
    }
};

TEST_F(RopeRig, EmptySweepRangeCastsNothing) {
    // One range has equal ends and the other is inverted. The mark sits at 60 degrees, on a bound
    // of both, so a sweep that cast even its end angle would find it and set the target.
    for (auto [lo, hi] : {std::pair{60, 60}, std::pair{70, 60}}) {
        SCOPED_TRACE(lo);
        Rig rig({.gravity = 0});
        rig.player->minShootAngle = lo;
        rig.player->maxShootAngle = hi;
        MarkAt(rig, rig.PlayerAt(), 60, 8);
        rig.Steps(3);
        EXPECT_TRUE(skyswing::IsZero(rig.player->target));
        EXPECT_EQ(rig.player->hit.collider, nullptr);
    }
}

TEST_F(RopeRig, TheLowestAngleThatHitsIsTheAnchor) {
    Rig rig({.playerAt = {10, 5}, .gravity = 0});
    const Vec2 from = rig.PlayerAt();
    // The higher mark is created first and both are equally far away, so neither nearness nor the
    // order of creation favours the same mark for both reasons; the angle has to decide.
    MarkAt(rig, from, 90, 10);
    MarkAt(rig, from, 60, 10);
    rig.Steps();
    // Cast from the position saved before the step, since the character may have moved during it.
    const Vec2 expected = HitPoint(rig, from, 60);
    EXPECT_NEAR(rig.player->target.x, expected.x, 1e-4f);
    EXPECT_NEAR(rig.player->target.y, expected.y, 1e-4f);
    // The sweep's last ray, its lowest, met nothing.
    EXPECT_EQ(rig.player->hit.collider, nullptr);
}

// The sweep passes over rays that can reach nothing without casting them. A mark at the very
// end of the lowest ray's reach, one just past it, one on a ray's line inside the boxes of all
// the rays below it, one between the highest rays, and the same far from the world's origin
// (where the rays' ends round most) are all found as one ray an angle finds them.
TEST_F(RopeRig, TheSweepFindsWhatOneRayAnAngleFinds) {
    struct Case {
        float x, degrees, distance;
    };
    for (const Case c : {Case{10, 41, 23.99f}, Case{10, 41, 24.05f}, Case{10, 60, 10}, Case{10, 89.5f, 12},
                         Case{30000, 41, 23.99f}, Case{30000, 60, 10}, Case{-30000, 75, 20}}) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.degrees << " " << c.distance);
        Rig rig({.playerAt = {c.x, 5}, .gravity = 0});
        const Vec2 from = rig.PlayerAt();
        MarkAt(rig, from, c.degrees, c.distance);
        rig.Steps();
        Vec2 expected{};
        for (int a = rig.player->minShootAngle + 1; a <= rig.player->maxShootAngle && skyswing::IsZero(expected); ++a) {
            const float rad = static_cast<float>(a) * platform::kDegToRad;
            expected = rig.scene.physics()
                           .Raycast(from, {std::cos(rad), std::sin(rad)}, rig.player->ropeRange, rig.player->mask)
                           .point;
        }
        EXPECT_EQ(rig.player->target, expected);
        if (c.distance < rig.player->ropeRange && c.degrees < 89) {
            EXPECT_FALSE(skyswing::IsZero(expected));
        }
    }
}

TEST_F(RopeRig, AnchorOutlivesEmptySweepsAndHitsAtTheOrigin) {
    Rig rig({.playerAt = {0, -10}, .gravity = 0});
    rig.player->walkforce = 0;  // the character stays exactly below the origin
    auto& first = MarkAt(rig, rig.PlayerAt(), 60, 10);
    rig.Steps();
    const Vec2 anchor = rig.player->target;
    ASSERT_FALSE(skyswing::IsZero(anchor));

    // Straight up, the only ray that meets this box meets it at the world origin.
    first.GetComponent<platform::BoxCollider2D>()->SetEnabled(false);
    // Centre 0.05 and height 0.1 put the bottom face at y = 0. The ray up from (0, -10) therefore
    // ends at (0, 0), the value IsZero takes for no anchor, and such a hit must not replace the
    // one already held.
    rig.Box("Untagged", {0, 0.05f}, {0.05f, 0.1f});
    rig.Steps();
    ASSERT_NEAR(HitPoint(rig, rig.PlayerAt(), 90).SqrLength(), 0, 1e-10f);
    EXPECT_EQ(rig.player->target, anchor);

    // Holding attaches the rope to the anchor that is still ahead (standing still, the swing
    // then ends at once).
    Hold(rig);
    // The swing counter is checked rather than ropeActive because the swing is already over by
    // now, while the count stays.
    EXPECT_EQ(rig.player->counters().swings, 1);
    EXPECT_EQ(rig.rope->transform().position().XY(), anchor);
}

TEST_F(RopeRig, AnchorNotAheadIsNeverAttachedAndItsReticleIsHidden) {
    // Straight above: at the character's x, not ahead of it.
    Rig rig({.playerAt = {10, 5}, .gravity = 0});
    // Raising the lower bound keeps the sweep near the vertical, where the mark is.
    rig.player->minShootAngle = 85;
    MarkAt(rig, rig.PlayerAt(), 90, 10);
    rig.Steps();
    ASSERT_LE(rig.player->target.x, rig.PlayerAt().x);
    ASSERT_TRUE(rig.player->forceRender);
    // Switched on by hand so that finding it disabled at the end proves something hid it.
    rig.reticle->SetEnabled(true);
    Hold(rig);
    rig.Steps(10);
    EXPECT_FALSE(rig.player->ropeActive);
    EXPECT_FALSE(rig.joint->enabled());
    EXPECT_FALSE(rig.reticle->enabled());
}

TEST_F(RopeRig, StopSwingingBanksOnlyPointsThereAre) {
    Rig rig({.playerAt = {0, 20}});
    MarkAt(rig, rig.PlayerAt(), 60, 12);
    Hold(rig);
    ASSERT_TRUE(rig.player->ropeActive);
    ASSERT_EQ(rig.player->swingScore, 1);  // the step that attached was a swing step at 1x
    ASSERT_EQ(rig.Popups(), 0u);

    // The first call moves the one pending point to bonusPoints, clears swingScore and shows one
    // popup. The second finds nothing pending and must add neither a point nor a popup.
    rig.player->StopSwinging();
    EXPECT_EQ(rig.gm->bonusPoints, 1);
    EXPECT_EQ(rig.player->swingScore, 0);
    EXPECT_EQ(rig.Popups(), 1u);

    rig.player->StopSwinging();
    EXPECT_EQ(rig.gm->bonusPoints, 1);
    EXPECT_EQ(rig.Popups(), 1u);
}

TEST_F(RopeRig, FlipsOncePerAirbornePhaseAndNeverOnTheFloor) {
    Rig rig({.playerAt = {0, 1.0f}});
    auto& floor = rig.Box("Floor", {0, -0.5f}, {400, 1});
    ASSERT_TRUE(rig.StepsUntil([&] { return rig.player->onFloor; }, 20));
    rig.Steps(5);
    // Down, one step, up: short enough to be judged a tap, yet long enough for a step to see the
    // press.
    auto tap = [&] {
        rig.button->ButtonDown();
        rig.Steps();
        rig.button->ButtonUp();
    };
    log_.Clear();
    tap();
    EXPECT_EQ(log_.Count("Tap"), 1);
    EXPECT_EQ(rig.player->counters().flips, 0);
    EXPECT_EQ(rig.gm->bonusPoints, 0);

    // Taking the floor away makes the character airborne without a jump or a swing, so the flip
    // depends on leaving the floor alone.
    floor.SetActive(false);
    ASSERT_TRUE(rig.StepsUntil([&] { return !rig.player->onFloor; }, 5));
    tap();
    tap();
    // The log was cleared before the floor tap, so this counts that one and the two in the air.
    // All three register as taps, but one flips, for 10 points at 1x.
    EXPECT_EQ(log_.Count("Tap"), 3);
    EXPECT_EQ(rig.player->counters().flips, 1);
    EXPECT_EQ(rig.gm->bonusPoints, 10);
}

// Sets the swing's limit at the angle the next step will measure, nudged by `beyond` ulps.
void LimitAtNextAngle(Rig& rig, int beyond) {
    // Works out the angle to the anchor in the hook's own frame, in float, because the tests
    // compare at the last bit. The result holds just for the very next step: after that the
    // character has moved and the limit must be set again.
    const Vec2 to = rig.player->target - rig.PlayerAt();
    const platform::Vec3 local = rig.hook->transform().InverseTransformDirection({to.x, to.y, 0});
    float limit = std::atan2(local.y, local.x) * 57.29578f;
    // Each pass lowers the limit by the smallest amount a float can hold, so beyond = 1 leaves the
    // measured angle barely above it.
    for (int i = 0; i < beyond; ++i) limit = std::nextafter(limit, -1000.0f);
    rig.player->maxSwingAngle = limit;
}

TEST_F(RopeRig, SwingEndsOnlyBeyondTheMaximumAngle) {
    Rig rig({.playerAt = {0, 20}});
    MarkAt(rig, rig.PlayerAt(), 60, 12);
    Hold(rig);
    ASSERT_TRUE(rig.player->ropeActive);

    // With the limit equal to the angle the swing goes on: the comparison is strict.
    LimitAtNextAngle(rig, 0);
    rig.Steps();
    EXPECT_TRUE(rig.player->ropeActive);
    EXPECT_TRUE(rig.player->buttonHeld);

    // Cleared first, so that finding it true below shows that the swing's end gave the jump back.
    rig.player->canJump = false;
    LimitAtNextAngle(rig, 1);
    rig.Steps();
    EXPECT_FALSE(rig.player->ropeActive);
    EXPECT_FALSE(rig.player->buttonHeld);
    EXPECT_TRUE(rig.player->canJump);
}

TEST_F(RopeRig, ReelsInOnlyLongerThanTwenty) {
    // A rope over 20 loses 0.5/175 of its length in a step: 30 becomes about 29.914 and 20.5 about
    // 20.441. Exactly 20 stays as it is.
    struct Case {
        float length;
        float after;
    } cases[] = {{20, 20}, {30, 30 * (1 - 0.5f / 175)}, {20.5f, 20.5f * (1 - 0.5f / 175)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Rig rig({.playerAt = {0, 20}});
        MarkAt(rig, rig.PlayerAt(), 60, 12);
        Hold(rig);
        ASSERT_TRUE(rig.player->ropeActive);
        rig.joint->SetDistance(c.length);
        rig.Steps();
        ASSERT_TRUE(rig.player->ropeActive);
        EXPECT_NEAR(rig.joint->distance(), c.after, 1e-4f);
    }
}

TEST_F(RopeRig, CloseToTheAnchorTheRopeOnlyEverShortens) {
    // At 5 away the joint keeps its 7. At 1.5 away a joint of 3 shrinks to the character's real
    // distance, while a joint of 1 is left alone, since matching the distance would lengthen it.
    struct Case {
        const char* name;
        float characterAway;
        float jointBefore;
        bool toCharacterDistance;
    } cases[] = {{"farther than its short range", 5, 7, false},
                 {"closer, joint longer", 1.5f, 3, true},
                 {"closer, joint already shorter", 1.5f, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({.playerAt = {0, 20}, .gravity = 0});
        rig.gm->gameStarted = false;  // the rope's own rule alone
        rig.Steps();
        // The reticle goes to the character's own height, so its x is also the distance between
        // them.
        rig.rope->MoveReticle({c.characterAway, 20});
        rig.joint->SetDistance(c.jointBefore);
        rig.Steps();
        const float away = platform::Distance(rig.rope->transform().position(), rig.player->transform().position());
        EXPECT_NEAR(rig.joint->distance(), c.toCharacterDistance ? away : c.jointBefore, 1e-5f);
    }
}

TEST_F(RopeRig, CuttingLeavesTheRopeWhereItWas) {
    Rig rig({.playerAt = {0, 20}});
    auto& mark = MarkAt(rig, rig.PlayerAt(), 60, 12);
    Hold(rig);
    ASSERT_TRUE(rig.rope->swinging);
    mark.SetActive(false);  // later sweeps find nothing, so nothing moves the reticle on
    ASSERT_TRUE(rig.line->enabled());
    const platform::Vec3 anchor = rig.rope->transform().position();
    rig.Steps(5);
    rig.button->ButtonUp();
    // No step runs between the release and these checks, so the release itself has to cut the
    // rope.
    EXPECT_FALSE(rig.rope->swinging);
    EXPECT_FALSE(rig.line->enabled());
    EXPECT_FALSE(rig.joint->enabled());
    EXPECT_EQ(rig.reticle->sprite, rig.rope->regularSprite);
    rig.Steps(3);
    EXPECT_EQ(rig.rope->transform().position(), anchor);
    EXPECT_FALSE(rig.line->enabled());
}

TEST_F(IsolatedTest, CameraStaysAboveItsFloorAndTheGroundStripAtItsHeight) {
    struct Case {
        platform::Vec3 character;
        float cameraY;
    } cases[] = {{{40, 3, 0}, 10}, {{80, 10, 0}, 10}, {{120, 25, 0}, 25}};
    platform::Scene scene;
    auto& character = scene.CreateObject("Character");
    character.SetTag("Player");
    auto& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.fieldOfView = 90;
    auto& follow = cameraObject.AddComponent<skyswing::CameraFollow>();
    follow.player = &character;
    follow.ylimit = 10;
    auto& ground = scene.CreateObject("Street");
    ground.AddComponent<skyswing::MovingGround>().groundHeight = -1;
    platform::FrameLoop loop(scene);
    for (const Case& c : cases) {
        character.transform().SetPosition(c.character);
        loop.RunFrame(1.0 / 60);
        const platform::Vec3 expectedCamera{c.character.x - 30 + 90 * 0.4f, c.cameraY, -10};
        EXPECT_EQ(cameraObject.transform().position(), expectedCamera);
        // The strip reaches 300 units either way: it stays put while the character is near
        // its middle, at its height.
        const platform::Vec3 strip = ground.transform().position();
        EXPECT_LE(std::abs(strip.x - c.character.x), 150);
        EXPECT_EQ(strip.y, -1);
    }
    character.transform().SetPosition({400, 25, 0});
    loop.RunFrame(1.0 / 60);
    EXPECT_EQ(ground.transform().position(), (platform::Vec3{400, -1, 0}));
    // Put back in whole steps of its pattern, its tiles stay where they lie on the ground.
    ground.GetComponent<skyswing::MovingGround>()->patternStep = 4;
    character.transform().SetPosition({601.5f, 25, 0});
    loop.RunFrame(1.0 / 60);
    EXPECT_EQ(ground.transform().position(), (platform::Vec3{600, -1, 0}));
}

// A runner above a beam, a roof and a building, with a camera that keeps the lowest rooftop below
// in view. The roof stops counting as one in the second frame, which runs no physics step: the
// camera frames it as a camera that looked afresh does, and not as one that kept the roof.
TEST_F(IsolatedTest, CameraLandingFollowsARooftopThatStopsCountingBetweenSteps) {
    enum class Second { RoofKept, RoofUntagged, RoofUntaggedLookedAfresh };
    const auto framed = [](Second second) {
        platform::Scene scene;
        scene.time().fixedDeltaTime = 0.02f;
        auto& runner = scene.CreateObject("Runner");
        runner.transform().SetPosition({0, 50, 0});
        auto& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.AddComponent<platform::Camera>();
        auto& follow = cameraObject.AddComponent<skyswing::CameraFollow>();
        follow.player = &runner;
        follow.offset.z = -150;  // a view tall enough to hold both rooftops
        follow.keepFramed = true;
        follow.landingMask = platform::LayerBit(Rig::kWorld);
        const auto box = [&](const char* tag, Vec2 at, Vec2 size) -> platform::GameObject& {
            auto& o = scene.CreateObject(tag);
            o.SetTag(tag);
            o.SetLayer(Rig::kWorld);
            o.transform().SetPosition({at.x, at.y, 0});
            o.SetActive(false);
            o.AddComponent<platform::BoxCollider2D>().size = size;
            o.SetActive(true);
            return o;
        };
        box("Floor", {0, 20}, {40, 1});
        auto& roof = box("Floor", {0, -50}, {40, 1});
        box("Building", {0, -120}, {40, 100});
        platform::FrameLoop loop(scene);
        EXPECT_EQ(loop.RunFrame(0.001), 0);
        if (second != Second::RoofKept) roof.SetTag("Untagged");
        if (second == Second::RoofUntaggedLookedAfresh) (void)scene.physics().world();  // the world counts as changed
        EXPECT_EQ(loop.RunFrame(0.015), 0);
        return cameraObject.transform().position();
    };
    const platform::Vec3 untagged = framed(Second::RoofUntagged);
    EXPECT_EQ(untagged, framed(Second::RoofUntaggedLookedAfresh));
    EXPECT_NE(untagged, framed(Second::RoofKept));
}

}  // namespace
}  // namespace gameplay
