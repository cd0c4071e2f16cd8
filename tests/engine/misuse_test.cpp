// Misuse of the scene that used to corrupt memory: each is refused with an error naming the
// object and carries on safely (these run under AddressSanitizer in CI).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/physics/distance_joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// The count lives in the test's own int, so it can still be read once the component is gone; that
// int must outlive the last frame in which the component updates.
struct Counter : Component {
    int* updates;
    explicit Counter(int* u) : updates(u) {}
    void Update() override { ++*updates; }
};

// Two routines on one component: one throws after its first wait, the other counts for ever, so a
// failure that stopped the whole component would show in the count.
struct Thrower : Component {
    int after = 0;
    Routine FailsOnSecondFrame() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine Counts() {
        for (;;) {
            co_await NextFrame{};
            ++after;
        }
    }
};

// Both texts must stand in the same Error line; a warning, or two lines holding one text each,
// does not count.
bool Mentions(const LogCapture& log, const std::string& a, const std::string& b) {
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error && line.text.find(a) != std::string::npos &&
            line.text.find(b) != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST(Misuse, AJointOutlivesTheRemovalOfItsConnectedBody) {
    Scene scene;
    FrameLoop loop(scene);
    auto& anchor = scene.CreateObject("anchor");
    anchor.AddComponent<Rigidbody2D>().bodyType = BodyType::Static;
    auto& bob = scene.CreateObject("bob");
    bob.transform().SetPosition({0, -3, 0});
    auto& joint = anchor.AddComponent<DistanceJoint2D>();
    joint.connectedBody = &bob.AddComponent<Rigidbody2D>();
    joint.SetDistance(3);
    loop.RunFrame(0.02);
    // Without a joint that was active first, the checks for an inactive one further down would
    // prove nothing.
    ASSERT_TRUE(joint.active());

    scene.Destroy(bob);
    loop.RunFrame(0.02);  // the body goes at the end of this frame, and its joint with it
    EXPECT_FALSE(joint.active());
    joint.SetEnabled(false);  // used to destroy the freed joint a second time
    joint.SetEnabled(true);
    joint.SetDistance(4);
    // Neither enabling the joint nor giving it a new distance may bring it back, since the body at
    // its other end is gone.
    loop.RunFrame(0.02);
    EXPECT_FALSE(joint.active());
}

TEST(Misuse, ObjectsBeingRemovedTakeNoNewComponentsChildrenOrParents) {
    LogCapture log;
    Scene scene;
    FrameLoop loop(scene);
    // A frame runs before anything is made, so the objects below join a scene that is already
    // running.
    loop.RunFrame(0.02);
    int updates = 0;
    auto& leaving = scene.CreateObject("leaving");
    auto& live = scene.CreateObject("live");
    // Destroy leaves the object in place until the frame ends, which is why the reference may
    // still be used in the calls below; after the next RunFrame it must not be touched.
    scene.Destroy(leaving);

    leaving.AddComponent<Counter>(&updates);
    EXPECT_TRUE(Mentions(log, "AddComponent", "\"leaving\""));
    // The child is still made and returned, so the caller gets a usable reference, but the error
    // is logged and the child shares its parent's end.
    auto& orphan = scene.CreateObject("orphan", &leaving);
    orphan.AddComponent<Counter>(&updates);
    EXPECT_TRUE(Mentions(log, "\"orphan\"", "\"leaving\""));
    Handle<GameObject> orphanHandle(orphan);
    // Had this been accepted, "live" would be removed along with its new parent and the last check
    // would not find it.
    live.SetParent(&leaving);
    EXPECT_TRUE(Mentions(log, "SetParent", "\"live\""));
    EXPECT_EQ(live.parent(), nullptr);

    loop.RunFrame(1.0 / 60);
    loop.RunFrame(1.0 / 60);
    // Both counters share this int, so zero means that neither the one on the leaving object nor
    // the one on its late child ever updated.
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(orphanHandle);  // went with the parent it was made under
    EXPECT_EQ(scene.Find("live"), &live);
}

TEST(Misuse, ParentingIntoACycleIsRefused) {
    LogCapture log;
    Scene scene;
    auto& a = scene.CreateObject("a");
    auto& b = scene.CreateObject("b", &a);
    auto& c = scene.CreateObject("c", &b);
    // The chain is a, then b, then c. Taking c as parent would close a loop through a grandchild,
    // and taking a itself is the shortest loop; both must leave a at the root.
    for (GameObject* target : {&c, &a}) {
        a.SetParent(target);
        EXPECT_EQ(a.parent(), nullptr);
    }
    // The count is 1 although two calls were refused, because this exact text names "c" as the
    // target.
    EXPECT_EQ(log.Count("SetParent(\"a\", \"c\"): that would put the object inside itself; the parent is unchanged"), 1);
    EXPECT_EQ(c.parent(), &b);
}

TEST(Misuse, AnEmptyHandleThrowsWhenDereferenced) {
    Scene scene;
    Handle<GameObject> none;
    EXPECT_THROW((void)*none, std::logic_error);
    auto& o = scene.CreateObject("o");
    Handle<GameObject> h(o);
    // While the object lives, the handle leads to the object itself and not to a copy.
    EXPECT_EQ(&*h, &o);
    scene.Destroy(o);
    // EndFrame carries out the pending removal; the handle must notice it and throw rather than
    // give back a dangling reference.
    scene.EndFrame();
    EXPECT_THROW((void)*h, std::logic_error);
}

TEST(Misuse, AThrowingRoutineStopsAloneAndIsReported) {
    LogCapture log;
    Scene scene;
    FrameLoop loop(scene);
    auto& t = scene.CreateObject("sprayer").AddComponent<Thrower>();
    t.StartRoutine(t.FailsOnSecondFrame());
    t.StartRoutine(t.Counts());
    // Four frames leave room for a first wait that takes up a frame: the counter must reach at
    // least 3, which it could not if the throw had stopped it early on.
    for (int i = 0; i < 4; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_TRUE(Mentions(log, "\"sprayer\"", "boom"));
    // The routine that threw is dropped from the scene, and the endless one is what remains.
    EXPECT_EQ(scene.RoutineCount(), 1);
    EXPECT_GE(t.after, 3);
}

TEST(Misuse, ATemplateWhoseBuildThrowsLeavesTheSceneLoadedAndClean) {
    LogCapture log;
    Scene scene;
    // The scene is loaded beforehand so that the check after the throw can tell whether a failed
    // build disturbs that state.
    scene.Load();
    ObjectTemplate broken{"broken", [](Scene& s) -> GameObject& {
                              // This object exists when the build throws, so Instantiate has
                              // something half made to get rid of.
                              s.CreateObject("half");
                              throw std::runtime_error("bad template");
                          }};
    EXPECT_THROW(scene.Instantiate(broken), std::runtime_error);
    EXPECT_TRUE(scene.loaded());
    EXPECT_TRUE(Mentions(log, "\"broken\"", "partial copy"));
    // The partial copy goes at the end of the frame, like other removed objects, so the scene is
    // checked for emptiness after this call.
    scene.EndFrame();
    EXPECT_TRUE(scene.objects().empty());
    // Later objects still load at once.
    int updates = 0;
    scene.CreateObject("after").AddComponent<Counter>(&updates);
    FrameLoop loop(scene);
    loop.RunFrame(1.0 / 60);
    EXPECT_EQ(updates, 1);
}
