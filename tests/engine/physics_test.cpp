#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/frame_loop.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/distance_joint2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// Hears the contacts of the object it is added to and notes each one as its kind and the other
// object's tag, in the order they come.
struct ContactLog : Component {
    std::vector<std::string> events;
    void OnTriggerEnter(Collider2D& o) override { events.push_back("trigger-enter:" + o.gameObject().tag()); }
    void OnTriggerStay(Collider2D& o) override { events.push_back("trigger-stay:" + o.gameObject().tag()); }
    void OnTriggerExit(Collider2D& o) override { events.push_back("trigger-exit:" + o.gameObject().tag()); }
    void OnCollisionEnter(const Collision2D& c) override { events.push_back("enter:" + c.collider->gameObject().tag()); }
    void OnCollisionStay(const Collision2D& c) override { events.push_back("stay:" + c.collider->gameObject().tag()); }
    void OnCollisionExit(const Collision2D& c) override { events.push_back("exit:" + c.collider->gameObject().tag()); }
    // Compares whole strings, so "enter:Floor" does not also count "trigger-enter:Floor".
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// Makes an object with a collider but no body, so on its own it does not fall. The position is the
// box's centre and the size its full extent: a floor of height 1 at y 0 has its top at 0.5. The
// scene owns the object returned.
GameObject& Box(Scene& s, const char* name, const char* tag, Vec2 pos, Vec2 size, bool trigger = false) {
    auto& o = s.CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition({pos.x, pos.y, 0});
    auto& c = o.AddComponent<BoxCollider2D>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

// Adds a body to an object that may already have its collider; the type stays at the default,
// which gravity moves, unless the caller changes it.
Rigidbody2D& Body(GameObject& o, float mass = 1) {
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.mass = mass;
    return rb;
}

struct PhysicsTest : ::testing::Test {
    Scene scene;
    // The loop is built from the scene, so it has to be declared after it.
    FrameLoop loop{scene};
    void Steps(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame(scene.time().fixedDeltaTime);
    }
};

}  // namespace

TEST_F(PhysicsTest, ABodyRestingOnAFloorBeginsLastsAndEndsItsContact) {
    scene.physics().SetGravity({0, -40});
    Box(scene, "floor", "Floor", {0, 0}, {20, 1});
    auto& runner = Box(scene, "runner", "Player", {0, 2}, {1, 2});
    Body(runner);
    auto& log = runner.AddComponent<ContactLog>();
    // The runner is 2 high and starts at y 2, so its feet at 1 are half a unit above the floor's
    // top. Under a gravity of 40 that fall takes about 0.16 seconds, or 8 steps of 0.02, leaving
    // some 50 steps of resting contact for the stay count.
    Steps(60);
    EXPECT_EQ(log.Count("enter:Floor"), 1);
    EXPECT_GT(log.Count("stay:Floor"), 30);
    EXPECT_EQ(log.Count("exit:Floor"), 0);
    // Moving the object by its transform must end the contact as well, though the two shapes never
    // slid apart.
    runner.transform().SetPosition({0, 30, 0});
    Steps(2);
    EXPECT_EQ(log.Count("exit:Floor"), 1);
}

TEST_F(PhysicsTest, ABodyPassingThroughATriggerEntersAndLeavesIt) {
    scene.physics().SetGravity({0, 0});
    Box(scene, "gate", "SectionSpawner", {5, 0}, {1, 10}, true);
    auto& runner = Box(scene, "runner", "Player", {0, 0}, {1, 1});
    auto& rb = Body(runner);
    auto& log = runner.AddComponent<ContactLog>();
    Steps(1);
    rb.SetVelocity({20, 0});
    // The gate spans x 4.5 to 5.5 and the runner is 1 wide, so they overlap while its centre is
    // between 4 and 6. At 20 units a second it moves 0.4 a step: about 5 steps inside, enough for
    // a stay, and 50 steps carry it far beyond.
    Steps(50);
    EXPECT_EQ(log.Count("trigger-enter:SectionSpawner"), 1);
    EXPECT_GE(log.Count("trigger-stay:SectionSpawner"), 1);
    EXPECT_EQ(log.Count("trigger-exit:SectionSpawner"), 1);
    // A trigger reports through its own callbacks and must not also count as a solid contact.
    EXPECT_EQ(log.Count("enter:SectionSpawner"), 0);
}

TEST_F(PhysicsTest, ACallbackMayRemoveTheOtherObjectOrDisableItsCollider) {
    // Both callbacks change the other side of the contact from within its own report, so physics
    // must cope with an object or collider going away at that moment.
    struct Remover : Component {
        void OnTriggerEnter(Collider2D& o) override { scene().Destroy(o.gameObject()); }
        void OnCollisionEnter(const Collision2D& c) override { c.collider->SetEnabled(false); }
    };
    scene.physics().SetGravity({0, -40});
    Box(scene, "coin", "Coin", {0, 3}, {1, 1}, true);
    Box(scene, "floor", "Floor", {0, 0}, {20, 1});
    auto& runner = Box(scene, "runner", "Player", {0, 5}, {1, 1});
    Body(runner);
    runner.AddComponent<Remover>();
    // The runner falls from 5 through the coin at 3 and onto the floor at 0, setting off both
    // callbacks. These 120 steps are 2.4 seconds, plenty to drop below -10 once the floor stops
    // holding it.
    Steps(120);
    EXPECT_EQ(scene.Find("coin"), nullptr);
    EXPECT_LT(runner.transform().position().y, -10);  // the floor's collider went away
}

TEST_F(PhysicsTest, RayCastsHonourTheMaskAndReportTheOriginOnAMiss) {
    auto& near = Box(scene, "near", "Untagged", {0, 5}, {4, 1});
    near.SetLayer(3);
    auto& far = Box(scene, "far", "Untagged", {0, 10}, {4, 1});
    far.SetLayer(4);
    scene.Load();
    RaycastHit2D all = scene.physics().Raycast({0, 0}, {0, 1}, 20);
    ASSERT_TRUE(all);
    EXPECT_EQ(&all.collider->gameObject(), &near);
    // The box is centred at y 5 and is 1 high, so the ray meets its lower face at 4.5.
    EXPECT_NEAR(all.point.y, 4.5f, 1e-3);
    // Only layer 4 is asked for, so the ray goes through the nearer box in layer 3 and finds the
    // farther one.
    RaycastHit2D masked = scene.physics().Raycast({0, 0}, {0, 1}, 20, LayerBit(4));
    ASSERT_TRUE(masked);
    EXPECT_EQ(&masked.collider->gameObject(), &far);
    RaycastHit2D miss = scene.physics().Raycast({0, 0}, {0, 1}, 20, LayerBit(7));
    EXPECT_FALSE(miss);
    EXPECT_EQ(miss.point, (Vec2{0, 0}));
    EXPECT_FALSE(scene.physics().Raycast({0, 0}, {0, 1}, 4));  // too short to reach
}

TEST_F(PhysicsTest, AForceForOneStepChangesVelocityByForceTimesStepOverMass) {
    scene.physics().SetGravity({0, 0});
    auto& o = Box(scene, "b", "Untagged", {0, 0}, {1, 1});
    auto& rb = Body(o, 0.5f);
    Steps(1);
    rb.AddForce({10, 0});
    Steps(1);
    // Force 10 for 0.02 seconds on a mass of 0.5 gives 10 * 0.02 / 0.5 = 0.4.
    EXPECT_NEAR(rb.velocity().x, 10 * 0.02f / 0.5f, 1e-4);
    Steps(5);  // the force lasted one step only
    EXPECT_NEAR(rb.velocity().x, 0.4f, 1e-4);
}

TEST_F(PhysicsTest, TheDistanceJointHoldsItsLengthRigidlyOrOnlyAsAMaximum) {
    scene.physics().SetGravity({0, -40});
    auto& anchor = scene.CreateObject("anchor");
    anchor.transform().SetPosition({0, 10, 0});
    // The static body stays at y 10, so any change in the distance comes from the bob alone.
    anchor.AddComponent<Rigidbody2D>().bodyType = BodyType::Static;
    // Starts exactly 5 below the anchor, the length set on the joint, so the joint has nothing to
    // correct at first.
    auto& bob = Box(scene, "bob", "Untagged", {0, 5}, {0.5f, 0.5f});
    auto& rb = Body(bob);
    auto& joint = anchor.AddComponent<DistanceJoint2D>();
    joint.connectedBody = &rb;
    joint.SetDistance(5);
    Steps(2);
    rb.SetVelocity({0, 30});  // thrown toward the anchor: a rigid joint keeps the length
    Steps(10);
    // Flying free, the bob would rise about 5 units in these 10 steps and end up at the anchor, so
    // a distance still near 5 shows the joint at work.
    EXPECT_NEAR(Distance(bob.transform().position(), anchor.transform().position()), 5, 0.1);

    joint.SetMaxDistanceOnly(true);
    rb.SetVelocity({0, 30});
    // At 30 units a second less gravity, three steps lift it about 1.7 units, bringing the
    // distance from 5 to about 3.3: now it may come closer.
    Steps(3);
    EXPECT_LT(Distance(bob.transform().position(), anchor.transform().position()), 4);
    Steps(60);  // falls back and hangs at the maximum
    EXPECT_NEAR(Distance(bob.transform().position(), anchor.transform().position()), 5, 0.1);

    joint.SetEnabled(false);
    // With the joint off, 0.6 seconds of falling adds about 7 units to the distance.
    Steps(30);
    EXPECT_GT(Distance(bob.transform().position(), anchor.transform().position()), 6);
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectWhenAParentMoves) {
    auto& section = scene.CreateObject("section");
    auto& slab = Box(scene, "slab", "Floor", {0, 0}, {4, 1});
    slab.SetParent(&section, false);
    Steps(1);
    // Nothing on the slab itself is touched; its collider has to follow because of its parent
    // alone.
    section.transform().SetPosition({100, 0, 0});
    Steps(1);
    // Both places are probed, so neither a collider left behind nor one lost on the way would
    // pass.
    EXPECT_FALSE(scene.physics().Raycast({0, 5}, {0, -1}, 10));
    EXPECT_TRUE(scene.physics().Raycast({100, 5}, {0, -1}, 10));
}

// Siblings follow as one parent's colliders, yet each by its own pose: moving one slab, then one
// section, then what is above a section, moves exactly the slabs under what moved.
TEST_F(PhysicsTest, SiblingCollidersFollowTheirOwnAndTheirParentsMoves) {
    auto& top = scene.CreateObject("top");
    auto& a = scene.CreateObject("a", &top);
    auto& b = scene.CreateObject("b");
    GameObject* slabs[4];
    for (int i = 0; i < 4; ++i) {
        slabs[i] = &Box(scene, "slab", "Floor", {static_cast<float>(10 * i), 0}, {2, 1});
        // Slabs 0 and 1 go under a, which is under top; slabs 2 and 3 go under b, which has no
        // parent. They stand 10 apart and are 2 wide, so a ray cast down at one cannot hit its
        // neighbour.
        slabs[i]->SetParent(i < 2 ? &a : &b, true);
    }
    Steps(1);
    // Whether each slab's collider is found just under where its object now is.
    auto followed = [&] {
        std::vector<bool> out;
        for (const GameObject* slab : slabs) {
            const Vec3 p = slab->transform().position();
            // From 5 above the object's centre the ray should meet the slab's top after 4.5. It
            // ends 0.5 below the centre, so a collider left at a far older height is missed.
            out.push_back(static_cast<bool>(scene.physics().Raycast({p.x, p.y + 5}, {0, -1}, 5.5f)));
        }
        return out;
    };
    // Slab 0 moves by itself while 2 and 3 are carried by b in the same step; slab 1, sibling of
    // the first, must stay where it is.
    slabs[0]->transform().SetLocalPosition({0, 50, 0});
    b.transform().SetPosition({0, 100, 0});
    Steps(1);
    EXPECT_EQ(followed(), (std::vector<bool>{true, true, true, true}));
    // This goes down two levels, through a, to slabs 0 and 1, and must leave those under b at y
    // 100.
    top.transform().SetPosition({0, -100, 0});
    Steps(1);
    EXPECT_EQ(followed(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(scene.physics().Raycast({10, 5}, {0, -1}, 10));  // slab 1 left its first place
}

// Colliders follow what is above them now: after a move to another parent, after colliders
// listed before them went, and when moved in the frame their object is removed.
TEST_F(PhysicsTest, CollidersFollowTheirCurrentParentsAsTheTreeAndTheListChange) {
    auto& first = scene.CreateObject("first");
    auto& second = scene.CreateObject("second");
    auto& early = Box(scene, "early", "Floor", {-50, 0}, {2, 1});
    auto& slab = Box(scene, "slab", "Floor", {0, 0}, {2, 1});
    auto& doomed = Box(scene, "doomed", "Floor", {50, 0}, {2, 1});
    slab.SetParent(&first, true);
    doomed.SetParent(&first, true);
    Steps(1);
    const auto hit = [&](float x, float y) { return static_cast<bool>(scene.physics().Raycast({x, y + 5}, {0, -1}, 5.5f)); };

    slab.SetParent(&second, true);
    first.transform().SetPosition({0, 100, 0});
    doomed.transform().SetLocalPosition({50, 20, 0});
    scene.Destroy(doomed);
    Steps(1);
    EXPECT_TRUE(hit(0, 0));  // it left `first` before that moved
    second.transform().SetPosition({0, -100, 0});
    Steps(1);
    EXPECT_TRUE(hit(0, -100));

    scene.Destroy(early);
    Steps(1);
    second.transform().SetPosition({0, 200, 0});
    Steps(1);
    EXPECT_TRUE(hit(0, 200));
    EXPECT_FALSE(hit(0, -100));
}

// A collider on a child of a body is reshaped in place when the child moves, and made again when
// its shapes change in number (an edge chain gaining a point).
TEST_F(PhysicsTest, AColliderUnderABodyFollowsItsOwnPoseAndItsShapeCount) {
    auto& body = scene.CreateObject("body");
    // Kinematic, so gravity does not carry the body and its children away between the probes.
    Body(body).bodyType = BodyType::Kinematic;
    auto& arm = Box(scene, "arm", "Floor", {0, 0}, {1, 1});
    arm.SetParent(&body, false);
    auto& rail = scene.CreateObject("rail", &body);
    rail.transform().SetLocalPosition({0, -10, 0});
    auto& edge = rail.AddComponent<EdgeCollider2D>();
    edge.points = {{-1, 0}, {1, 0}};
    Steps(1);
    // Rays are 4 long: from y 2 down to -2 for the arm, and from -8 down to -12 for the rail.
    const auto hits = [&](float x, float y) { return static_cast<bool>(scene.physics().Raycast({x, y}, {0, -1}, 4)); };
    EXPECT_TRUE(hits(0, 2));
    EXPECT_FALSE(hits(5, 2));
    // The edge ends at x 1, so there is nothing yet under 2.5.
    EXPECT_FALSE(hits(2.5f, -8));

    arm.transform().SetLocalPosition({5, 0, 0});
    // A third point turns one segment into two, and the new one, from x 1 to 3, is what the probe
    // at 2.5 has to find. The rail is lowered in the same step, so its pose and its number of
    // shapes change together.
    edge.points = {{-1, 0}, {1, 0}, {3, 0}};
    rail.transform().SetLocalPosition({0, -10.5f, 0});
    Steps(1);
    EXPECT_FALSE(hits(0, 2));
    EXPECT_TRUE(hits(5, 2));
    EXPECT_TRUE(hits(2.5f, -8));
    EXPECT_TRUE(hits(0, -8));
}

// A body at rest under a body that falls: its own pose in Box2D stays put, so only a pose write
// that heeds physics moves above it keeps its world place (and its local place follows the fall).
TEST_F(PhysicsTest, ARestingBodyUnderAFallingBodyKeepsItsWorldPlace) {
    scene.physics().SetGravity({0, -40});
    auto& faller = scene.CreateObject("faller");
    faller.transform().SetPosition({0, 20, 0});
    Body(faller);
    faller.AddComponent<BoxCollider2D>();
    auto& held = scene.CreateObject("held", &faller);
    // The parent is at y 20 and has not turned, so this puts the object at (5, 20) in the world,
    // the place checked at the end.
    held.transform().SetLocalPosition({5, 0, 0});
    // A kinematic body ignores gravity, so it rests while the body above it falls.
    Body(held).bodyType = BodyType::Kinematic;
    Steps(20);
    // If the parent had not fallen by more than a unit, the checks below would pass without
    // testing anything.
    ASSERT_LT(faller.transform().position().y, 19);
    EXPECT_FLOAT_EQ(held.transform().position().x, 5);
    EXPECT_FLOAT_EQ(held.transform().position().y, 20);
    // The local y is 20 less the parent's height, so it grows as the parent falls: after a drop of
    // about 3.4 units it is about 3.4.
    EXPECT_GT(held.transform().localPosition().y, 0.5f);
}

// A body that cannot turn, with only a circle on its centre, moves alike at any angle, so a turn
// alone is not told to Box2D at once. A shape joining it later still goes where the turn puts it.
TEST_F(PhysicsTest, AShapeJoiningATurnedBodyThatCannotTurnGoesWhereTheTurnPutsIt) {
    scene.physics().SetGravity({0, 0});
    auto& runner = scene.CreateObject("runner");
    Body(runner).freezeRotation = true;
    runner.AddComponent<CircleCollider2D>().radius = 0.5f;
    Steps(1);
    runner.transform().SetEulerAngles({0, 0, 90});
    Steps(1);
    auto& arm = scene.CreateObject("arm", &runner);
    arm.transform().SetLocalPosition({3, 0, 0});
    auto& box = arm.AddComponent<BoxCollider2D>();
    box.size = {1, 1};
    const RaycastHit2D hit = scene.physics().Raycast({0, 10}, {0, -1}, 20);
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}
