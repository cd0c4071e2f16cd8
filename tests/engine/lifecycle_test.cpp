/*
 * Checks when a scene calls its components, what its searches find, and how transforms carry
 * points through parents. Recorder components write each call they receive into a log, and the
 * tests compare it with the exact order expected. Loading and enabling can happen as soon as an
 * object is made or activated, while start and the updates need FrameLoop to run a frame.
 * Destroyed objects leave the searches at once but exist until the frame ends. The transform tests
 * work out the expected points themselves, mostly comparing them exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/frame_loop.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// Turns each callback into an entry such as "a:load". Several recorders can share one log, which
// shows their order relative to each other. The log is not owned.
struct Recorder : Component {
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Add(const char* what) { log->push_back(id + ":" + what); }
    void OnLoad() override { Add("load"); }
    void OnEnable() override { Add("enable"); }
    void Start() override { Add("start"); }
    void FixedUpdate() override { Add("fixed"); }
    void Update() override { Add("update"); }
    void LateUpdate() override { Add("late"); }
    void OnDisable() override { Add("disable"); }
    void OnDestroy() override { Add("destroy"); }
    void OnApplicationQuit() override { Add("quit"); }
};

}  // namespace

TEST(Lifecycle, FollowsTheDocumentedOrder) {
    // Declared before the scene, so it is destroyed after the recorders that write to it.
    std::vector<std::string> log;
    Scene scene;
    scene.CreateObject("a").AddComponent<Recorder>(&log, "a");
    scene.CreateObject("b").AddComponent<Recorder>(&log, "b");
    FrameLoop loop(scene);
    loop.RunFrame(0.02);  // exactly one physics step
    scene.Quit();
    // Each phase runs through both objects before the next begins: b is loaded before a is
    // enabled. Quitting adds only the quit calls, after the frame's own.
    const std::vector<std::string> expected{"a:load",  "b:load",   "a:enable", "b:enable", "a:start", "b:start",
                                            "a:fixed", "b:fixed",  "a:update", "b:update", "a:late",  "b:late",
                                            "a:quit",  "b:quit"};
    EXPECT_EQ(log, expected);
}

TEST(Lifecycle, InactiveObjectsAndDisabledComponentsReceiveNothing) {
    std::vector<std::string> log;
    Scene scene;
    auto& parent = scene.CreateObject("parent");
    auto& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>(&log, "child");
    auto& off = scene.CreateObject("off").AddComponent<Recorder>(&log, "off");
    // Two ways of being off: this component is disabled on an active object, while child's is
    // enabled under an inactive parent. Only the first one loads.
    off.SetEnabled(false);
    parent.SetActive(false);
    FrameLoop loop(scene);
    loop.RunFrame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"off:load"}));  // a disabled component still loads
    log.clear();
    // Activation makes up for the load that was held back and enables the component at once,
    // without a frame in between. It needs only the parent's switch, as child itself was never
    // off.
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child:load", "child:enable"}));
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST(Lifecycle, TemplateCopiesLoadAtOnceAndRemovalWaitsForTheEndOfTheFrame) {
    std::vector<std::string> log;
    Scene scene;
    scene.Load();
    ObjectTemplate tmpl{"thing", [&](Scene& s) -> GameObject& {
                            auto& root = s.CreateObject("thing");
                            root.AddComponent<Recorder>(&log, "t");
                            return root;
                        }};
    auto& holder = scene.CreateObject("holder");
    holder.transform().SetPosition({10, 0, 0});
    // The position is given in world space: x 12 under a holder at x 10 leaves a local x of 2.
    GameObject& copy = scene.Instantiate(tmpl, {12, 3, 0}, {0, 0, 90}, &holder);
    EXPECT_EQ(log, (std::vector<std::string>{"t:load", "t:enable"}));
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_NEAR(copy.transform().position().x, 12, 1e-4);
    EXPECT_NEAR(copy.transform().localPosition().x, 2, 1e-4);

    Handle<GameObject> handle(copy);
    scene.Destroy(copy);
    EXPECT_TRUE(handle);  // still there until the frame ends
    // Searches leave out a destroyed object straight away, though the handle above still reaches
    // it.
    EXPECT_EQ(scene.Find("thing"), nullptr);
    // Ends the frame by hand, as no FrameLoop runs here. The object is now really removed: the
    // handle turns false, the holder loses its child and OnDestroy is logged.
    scene.EndFrame();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(holder.children().empty());
    EXPECT_EQ(log.back(), "t:destroy");
}

TEST(Lifecycle, ComponentsAddedToANewObjectInARunningSceneLoadStartAndUpdate) {
    std::vector<std::string> log;
    Scene scene;
    FrameLoop loop(scene);
    // One frame beforehand makes the scene a running one, so the new object is not part of the
    // first load.
    loop.RunFrame(0.02);
    scene.CreateObject("late").AddComponent<Recorder>(&log, "late");
    EXPECT_EQ(log, (std::vector<std::string>{"late:load", "late:enable"}));
    // Start waited for this frame and comes ahead of the first fixed step, in the same order as
    // for objects there from the beginning.
    loop.RunFrame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"late:load", "late:enable", "late:start", "late:fixed", "late:update",
                                             "late:late"}));
}

TEST(Lifecycle, FindsByNameTagTypeAndHierarchy) {
    Scene scene;
    auto& root = scene.CreateObject("root");
    auto& a = scene.CreateObject("a", &root);
    auto& b = scene.CreateObject("b", &a);
    b.SetTag("Coin");
    std::vector<std::string> log;
    auto& rb = b.AddComponent<Recorder>(&log, "b");
    auto& ra = root.AddComponent<Recorder>(&log, "root");
    EXPECT_EQ(scene.Find("b"), &b);
    EXPECT_EQ(scene.FindWithTag("Coin"), &b);
    // The search begins with the object itself, so root's own recorder wins although b's was added
    // earlier. The search through parents below starts at b in the same way.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &ra);
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), &rb);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    // Switching off a also hides b beneath it, leaving only root's recorder. Passing true counts
    // inactive objects too.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 1u);
}

TEST(Transform, ConvertsBetweenWorldAndLocalFrames) {
    Scene scene;
    auto& parent = scene.CreateObject("p");
    parent.transform().SetPosition({5, 5, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    auto& child = scene.CreateObject("c", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 5, 1e-4);
    // The quarter turn takes the local (1, 0) to (0, 1); added to the parent's (5, 5) that is (5,
    // 6).
    EXPECT_NEAR(child.transform().position().y, 6, 1e-4);
    // A direction is only turned back, by -90 degrees, so (0, 1) becomes (1, 0) and the parent's
    // position plays no part.
    const Vec3 dir = parent.transform().InverseTransformDirection({0, 1, 0});
    EXPECT_NEAR(dir.x, 1, 1e-4);
    EXPECT_NEAR(dir.y, 0, 1e-4);
    // With true the world position is kept, so y stays 6 and the local values have to change
    // instead.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().y, 6, 1e-4);
    // Pointing right straight down is a turn of -90 degrees, read back as 270; up, a quarter turn
    // further on, then points along x.
    child.transform().SetRight({0, -1, 0});
    EXPECT_NEAR(child.transform().eulerAngles().z, 270, 1e-3);
    EXPECT_NEAR(child.transform().up().x, 1, 1e-4);
}

// Points through a parent that turns between reads come out exactly as Rotate gives them, both ways.
TEST(Transform, PointsFollowEveryTurnOfTheParentExactly) {
    Scene scene;
    auto& parent = scene.CreateObject("p");
    parent.transform().SetPosition({5, -3, 0});
    parent.transform().SetLocalScale({2, 0.5f, 1});
    auto& child = scene.CreateObject("c", &parent);
    child.transform().SetLocalPosition({1.5f, 4, 0});
    // The repeated 30 reads an unchanged angle, the last one returns to an earlier angle, and -0.0
    // and 1e-3 lie next to no turn at all.
    for (const float angle : {0.0f, 30.0f, 30.0f, 90.0f, -0.0f, 1e-3f, -45.0f, 30.0f}) {
        parent.transform().SetLocalEulerAngles({0, 0, angle});
        // The point (3, 2) is the child's (1.5, 4) times the parent's scale of (2, 0.5). Scale
        // comes first, then the turn, then the position; the comparison is exact, so the same
        // order of arithmetic is needed.
        const Vec3 expected = Rotate(Vec3{3, 2, 0}, angle) + Vec3{5, -3, 0};
        EXPECT_EQ(child.transform().position(), expected) << angle;
        // The way back undoes these steps in reverse: position off, turn by the negative angle,
        // then divide by the scale.
        const Vec3 back = Rotate(Vec3{9, 1, 0} - Vec3{5, -3, 0}, -angle);
        EXPECT_EQ(parent.transform().InverseTransformPoint({9, 1, 0}), (Vec3{back.x / 2, back.y / 0.5f, 0})) << angle;
    }
    // A world position read once is read again after anything above moves or the parent changes.
    auto& top = scene.CreateObject("top");
    // With false the local values are kept, so the child's world position now depends on top as
    // well.
    parent.SetParent(&top, false);
    // This read matters: it gives the transform a chance to remember a position that the move of
    // top makes out of date.
    const Vec3 before = child.transform().position();
    top.transform().SetPosition({10, 0, 0});
    EXPECT_NEAR(child.transform().position().x, before.x + 10, 1e-4);
    EXPECT_NEAR(child.transform().position().y, before.y, 1e-4);
    auto& other = scene.CreateObject("other");
    other.transform().SetPosition({0, 100, 0});
    child.SetParent(&other, false);
    // The local (1.5, 4) is kept and added to (0, 100). Nothing of the old parents' scale or turn
    // may remain.
    EXPECT_EQ(child.transform().position(), (Vec3{1.5f, 104, 0}));
}

// Twenty levels, some scaled (one by zero) and some not: points come out both ways exactly as the
// levels applied one at a time.
TEST(Transform, DeepChainsConvertPointsLevelByLevel) {
    Scene scene;
    std::vector<GameObject*> chain;
    for (int i = 0; i < 20; ++i) {
        auto& o = scene.CreateObject("o" + std::to_string(i), chain.empty() ? nullptr : chain.back());
        o.transform().SetLocalPosition({0.5f * static_cast<float>(i), -0.25f * static_cast<float>(i), 1});
        o.transform().SetLocalEulerAngles({0, 0, 7.0f * static_cast<float>(i)});
        // Levels 0, 3, 6 and so on to 18 are scaled; level 9 also has a z scale of zero, which
        // cannot be divided back out.
        if (i % 3 == 0) o.transform().SetLocalScale({1.5f, 0.5f, i == 9 ? 0.0f : 2.0f});
        chain.push_back(&o);
    }
    auto angle = [](const GameObject* o) { return o->transform().localEulerAngles().z; };
    Vec3 down{3, 4, 5};  // a world point, taken into each level's frame from the root down
    for (const GameObject* o : chain) {
        // Takes the point into one level's frame: off with its position, back by its angle, then
        // divided by its scale. Going from the root down, each result is the input of the next
        // level.
        const Vec3 r = Rotate(down - o->transform().localPosition(), -angle(o));
        const Vec3 s = o->transform().localScale();
        // A zero scale gives 0 rather than an infinity or NaN, which would spread through all the
        // levels below.
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        down = {safeDiv(r.x, s.x), safeDiv(r.y, s.y), safeDiv(r.z, s.z)};
    }
    EXPECT_EQ(chain.back()->transform().InverseTransformPoint({3, 4, 5}), down);
    Vec3 up{-2, 1, 0.5f};  // a point of the last level, taken up to the world
    // Going up starts at the last level and ends at the root, with scale, turn and position
    // applied in that order at each one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Vec3 s = (*it)->transform().localScale();
        up = Rotate(Vec3{up.x * s.x, up.y * s.y, up.z * s.z}, angle(*it)) + (*it)->transform().localPosition();
    }
    EXPECT_EQ(chain.back()->transform().TransformPoint({-2, 1, 0.5f}), up);
}

TEST(Lifecycle, MovingUnderAnInactiveParentStopsUpdatesAndMovingOutResumesThem) {
    std::vector<std::string> log;
    Scene scene;
    auto& off = scene.CreateObject("off");
    off.SetActive(false);
    auto& mover = scene.CreateObject("mover");
    auto& grandchild = scene.CreateObject("grandchild", &mover);
    grandchild.AddComponent<Recorder>(&log, "g");
    FrameLoop loop(scene);
    // The first frame uses up load, enable and start, so the cleared log shows only what the moves
    // cause.
    loop.RunFrame(1.0 / 60);
    log.clear();
    mover.SetParent(&off);
    EXPECT_FALSE(grandchild.activeInHierarchy());
    for (int i = 0; i < 3; ++i) loop.RunFrame(1.0 / 60);
    // One disable for three frames: the callback comes with the move, and no updates follow while
    // the parent is inactive.
    EXPECT_EQ(log, std::vector<std::string>{"g:disable"});
    log.clear();
    mover.SetParent(nullptr);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    loop.RunFrame(0.02);
    // No second load or start, as both were done in the first frame. The fixed step is there
    // because 0.02 s is added to what the four frames of 1/60 s left over.
    EXPECT_EQ(log, (std::vector<std::string>{"g:enable", "g:fixed", "g:update", "g:late"}));
}

namespace {
struct Marker : Component {};
// Derives from Marker, so a search for Marker has to return these as well.
struct Special : Marker {};
}  // namespace

// The search by type keeps its answers between searches: additions, removals (also of a
// component added in the same frame) and base types must all show at the next search.
TEST(Lifecycle, SearchesByTypeFollowAdditionsAndRemovals) {
    Scene scene;
    FrameLoop loop(scene);
    // Searches afresh at each call and gives the owners' names in the order found, which the
    // checks below expect to be the order of creation.
    auto names = [&] {
        std::vector<std::string> out;
        for (auto* m : scene.FindObjectsOfType<Marker>()) out.push_back(m->gameObject().name());
        return out;
    };
    auto& a = scene.CreateObject("a");
    a.AddComponent<Marker>();
    scene.CreateObject("b").AddComponent<Special>();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(scene.FindObjectOfType<Special>(), nullptr);
    auto& c = scene.CreateObject("c");
    c.AddComponent<Marker>();
    // Added and destroyed with no search or frame in between, so it must not turn up in any
    // answer.
    auto& brief = scene.CreateObject("brief");
    brief.AddComponent<Special>();
    scene.Destroy(brief);
    scene.Destroy(a);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c"}));  // removed ones go at once
    // The frame's end completes the removals, and the answer must be the same before and after it.
    loop.RunFrame(1.0 / 60.0);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c"}));
    scene.CreateObject("d").AddComponent<Special>();
    loop.RunFrame(1.0 / 60.0);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "d"}));
    // The single search returns the first match: b was created before d.
    EXPECT_EQ(scene.FindObjectOfType<Special>()->gameObject().name(), "b");
    c.SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "d"}));
    // Switching c off hid it without removing it, so asking for inactive ones too gives b, c and
    // d.
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 3u);
}

// A tree made while another tree loads (a spawner building its piece in OnLoad) loads whole at
// once, and the outer tree then goes on with every one of its own objects.
TEST(Lifecycle, ATreeMadeWhileAnotherLoadsLeavesBothWhole) {
    std::vector<std::string> log;
    Scene scene;
    scene.Load();
    ObjectTemplate piece{"piece", [&](Scene& s) -> GameObject& {
                             auto& root = s.CreateObject("piece");
                             root.AddComponent<Recorder>(&log, "piece");
                             s.CreateObject("bolt", &root).AddComponent<Recorder>(&log, "bolt");
                             return root;
                         }};
    struct Spawner : Component {
        const ObjectTemplate* tmpl = nullptr;
        // Starts a second tree from within the loading of the first, which is the nesting this
        // test is about.
        void OnLoad() override { scene().Instantiate(*tmpl, {}, {}, nullptr); }
    };
    ObjectTemplate site{"site", [&](Scene& s) -> GameObject& {
                            auto& root = s.CreateObject("site");
                            // The template can be set after the component is added because the
                            // tree only loads once its maker has returned. OnLoad reads the
                            // pointer, so it has to be set by then.
                            root.AddComponent<Spawner>().tmpl = &piece;
                            root.AddComponent<Recorder>(&log, "site");
                            s.CreateObject("kid", &root).AddComponent<Recorder>(&log, "kid");
                            return root;
                        }};
    scene.Instantiate(site, {}, {}, nullptr);
    // Spawner is the first component of site, so the whole piece is loaded and enabled before
    // site's recorder gets its load. Within each tree all loads come before the enables.
    EXPECT_EQ(log, (std::vector<std::string>{"piece:load", "bolt:load", "piece:enable", "bolt:enable", "site:load",
                                             "kid:load", "site:enable", "kid:enable"}));
}

namespace {
// Logs its updates; on its first update it switches the listed components on.
struct Switcher : Component {
    std::vector<std::string>* log;
    // Not owned; the listed components must still exist when the next update runs.
    std::vector<Component*> switchOn;
    explicit Switcher(std::vector<std::string>* l) : log(l) {}
    void Update() override {
        log->push_back("switcher");
        for (auto* c : switchOn) c->SetEnabled(true);
        // Emptied so that the components are switched on once and later updates leave them as they
        // are.
        switchOn.clear();
    }
};
}  // namespace

// Components switched off leave the walks; switched on again they rejoin them in creation order,
// and one switched on during a walk ahead of it is met in that walk, as if it never left.
TEST(Lifecycle, ComponentsSwitchedBackOnRejoinTheWalksInCreationOrder) {
    std::vector<std::string> log;
    Scene scene;
    auto& early = scene.CreateObject("early").AddComponent<Recorder>(&log, "early");
    auto& switcher = scene.CreateObject("switcher").AddComponent<Switcher>(&log);
    auto& parent = scene.CreateObject("parent");
    scene.CreateObject("late", &parent).AddComponent<Recorder>(&log, "late");
    auto& last = scene.CreateObject("last").AddComponent<Recorder>(&log, "last");
    FrameLoop loop(scene);
    // Runs one frame and keeps only the update entries, since switching and the other phases write
    // to the same log.
    auto updates = [&] {
        log.clear();
        loop.RunFrame(1.0 / 60.0);  // no physics step at this frame time
        std::vector<std::string> out;
        for (auto& line : log)
            if (line == "switcher" || line.ends_with(":update")) out.push_back(line);
        return out;
    };
    updates();
    early.SetEnabled(false);
    parent.SetActive(false);
    last.SetEnabled(false);
    // Each is off in a different way: early and last by their own switch, late through its parent.
    // The second frame shows that they stay out.
    EXPECT_EQ(updates(), (std::vector<std::string>{"switcher"}));
    EXPECT_EQ(updates(), (std::vector<std::string>{"switcher"}));
    switcher.switchOn = {&early, &last};
    // The walk has passed early when the switcher turns it on, so early waits for the next frame;
    // last still lies ahead and is updated in this one.
    EXPECT_EQ(updates(), (std::vector<std::string>{"switcher", "last:update"}));
    parent.SetActive(true);
    // Back in creation order, not in the order they were switched on.
    EXPECT_EQ(updates(), (std::vector<std::string>{"early:update", "switcher", "late:update", "last:update"}));
    // Off and on again between two walks: it never left.
    last.SetEnabled(false);
    last.SetEnabled(true);
    // Each name appears once: leaving and rejoining between two frames must neither drop last nor
    // enter it twice.
    EXPECT_EQ(updates(), (std::vector<std::string>{"early:update", "switcher", "late:update", "last:update"}));
}
