/*
 * Checks how UI elements become screen rectangles, in what order they are drawn, and that kept
 * results never go stale. The layout tests build small canvases with the game's UI kit, then
 * compare CollectUi, UiRect and TextPosition with hand arithmetic at several window sizes. Screen
 * y grows downwards, and offsets and sizes given at 1280x720 are multiplied by the UI scale. The
 * last two tests reuse one kept object while the scene changes under it, so the order of their
 * steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/scene/scene.h"
#include "platform/sdl/ui_layout.h"
#include "platform/ui/kept_component.h"
#include "platform/ui/kept_screen_rect.h"
#include "scene/ui_kit.h"

using namespace platform;

namespace {

// Shoelace formula: j trails i by one point and starts at the last, so the closing edge is counted
// too. The absolute value makes the winding direction irrelevant. The triangle (50,50), (50,0),
// (100,0) sums to 2500 and gives 1250. An empty fan gives 0, since the loop never reads the
// wrapped index.
float Area(const std::vector<Vec2>& fan) {
    float a = 0;
    for (std::size_t i = 0, j = fan.size() - 1; i < fan.size(); j = i++) a += fan[j].x * fan[i].y - fan[i].x * fan[j].y;
    return std::abs(a) / 2;
}

}  // namespace

// The expected scale is the smaller of width / 1280 and height / 720, so 1280x1440 gives min(1, 2)
// = 1 and nothing overflows the narrower side.
TEST(UiScale, FitsTheReferenceResolutionInsideTheScreen) {
    EXPECT_FLOAT_EQ(UiScale(1280, 720), 1);
    EXPECT_FLOAT_EQ(UiScale(2560, 1440), 2);
    EXPECT_FLOAT_EQ(UiScale(1280, 1440), 1);     // tall: width decides
    EXPECT_FLOAT_EQ(UiScale(3840, 720), 1);      // wide: height decides
    EXPECT_GT(UiScale(0, 0), 0);                 // a minimised window does not divide by zero
}

TEST(UiLayout, AnchoredRectanglesFollowTheWindowSize) {
    Scene scene;
    auto& canvas = skyswing::ui::FullScreen(scene, nullptr, "Canvas");
    // Top-right corner, 30 px in, 84 px square at the reference size.
    auto& pause = skyswing::ui::Panel(scene, &canvas, "Pause", {{1, 0}, {-30, 30}, {84, 84}});
    auto& image = skyswing::ui::AddImage(pause, "ui/pause");
    // The third screen has another shape: 1000 / 1280 = 0.78125 is below 720 / 720, so the margin
    // shrinks to about 23.4 px and the square to about 65.6 px.
    for (UiScreen screen : {UiScreen{1280, 720}, UiScreen{2560, 1440}, UiScreen{1000, 720}}) {
        const auto items = CollectUi(scene, screen, nullptr, nullptr);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].component, &image);
        const float s = screen.scale();
        const Rect r = items[0].rect;
        // The anchor is also the element's own pivot: its right edge, not its left, lies 30 scaled
        // pixels in from the window's edge.
        EXPECT_NEAR(r.x + r.w, screen.width - 30 * s, 1e-3f);
        EXPECT_NEAR(r.y, 30 * s, 1e-3f);
        EXPECT_NEAR(r.w, 84 * s, 1e-3f);
    }
    // Stretched anchors span the parent whatever its size.
    Rect full;
    ASSERT_TRUE(UiRect(canvas, {1920, 1080}, nullptr, nullptr, full));
    EXPECT_EQ(full, (Rect{0, 0, 1920, 1080}));
}

// A and C share order 5, so the earlier sibling A comes first, while B with order 1 precedes both.
// The inactive object and the disabled image carry the highest order, so they would turn up at the
// end if they weren't skipped.
TEST(UiLayout, DrawOrderIsSortingOrderThenHierarchyAndSkipsWhatIsOff) {
    Scene scene;
    auto& canvas = skyswing::ui::FullScreen(scene, nullptr, "Canvas");
    auto& a = skyswing::ui::AddImage(skyswing::ui::Panel(scene, &canvas, "A", {}), "a", {}, 5);
    auto& b = skyswing::ui::AddImage(skyswing::ui::Panel(scene, &canvas, "B", {}), "b", {}, 1);
    auto& c = skyswing::ui::AddImage(skyswing::ui::Panel(scene, &canvas, "C", {}), "c", {}, 5);
    auto& hidden = skyswing::ui::Panel(scene, &canvas, "Hidden", {});
    skyswing::ui::AddImage(hidden, "h", {}, 9);
    hidden.SetActive(false);
    auto& off = skyswing::ui::AddImage(skyswing::ui::Panel(scene, &canvas, "Off", {}), "o", {}, 9);
    off.SetEnabled(false);
    const auto items = CollectUi(scene, {}, nullptr, nullptr);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].component, &b);
    EXPECT_EQ(items[1].component, &a);
    EXPECT_EQ(items[2].component, &c);
}

TEST(UiLayout, StackedLabelCopiesSitTheirOffsetsApartAtTheUiScale) {
    Scene scene;
    auto& canvas = skyswing::ui::FullScreen(scene, nullptr, "Canvas");
    auto labels = skyswing::ui::Stacked(scene, &canvas, "score", {{0.5f, 0}, {0, 20}, {400, 90}}, 64,
                                        {"White", "Blue", "Pink"}, "0");
    for (UiScreen screen : {UiScreen{1280, 720}, UiScreen{2560, 1440}}) {
        const auto items = CollectUi(scene, screen, nullptr, nullptr);
        ASSERT_EQ(items.size(), 3u);
        const float s = screen.scale();
        // The text size is already in screen pixels, so it stays 50x40 at both scales while the
        // rectangle and the offsets grow.
        const Vec2 size{50, 40};
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto* text = static_cast<const Text*>(items[i].component);
            if (i > 0) {
                EXPECT_LE(items[i - 1].sortingOrder, items[i].sortingOrder);
            }
            // All copies share the rectangle at the top centre; each sits its own offset away.
            const Vec2 p = TextPosition(*text, items[i].rect, size, s);
            EXPECT_NEAR(p.x, screen.width / 2 - 25 + text->offset.x * s, 1e-3f);
            // The text is centred vertically in its rectangle. Before the copy's offset, y is 20 +
            // (90 - 40) / 2 = 45 at scale 1 and 40 + (180 - 40) / 2 = 110 at scale 2.
            EXPECT_NEAR(p.y, 20 * s + (90 * s - 40) / 2 + text->offset.y * s, 1e-3f);
        }
        EXPECT_NE(labels[0]->offset, labels[2]->offset);
    }
}

TEST(UiLayout, TextAlignsWithinItsRectangle) {
    Text t;
    // The vertical place is the same for each alignment, 50 + (40 - 20) / 2 = 60. Across, right
    // gives 100 + 200 - 60 = 240 and centre gives 100 + (200 - 60) / 2 = 170.
    const Rect r{100, 50, 200, 40};
    t.align = TextAlign::Left;
    EXPECT_EQ(TextPosition(t, r, {60, 20}, 1), (Vec2{100, 60}));
    t.align = TextAlign::Right;
    EXPECT_EQ(TextPosition(t, r, {60, 20}, 1), (Vec2{240, 60}));
    t.align = TextAlign::Center;
    EXPECT_EQ(TextPosition(t, r, {60, 20}, 1), (Vec2{170, 60}));
}

TEST(RadialFill, SweepsClockwiseFromTheTop) {
    const Rect r{0, 0, 100, 100};
    EXPECT_TRUE(RadialFillPolygon(r, 0).empty());
    EXPECT_TRUE(RadialFillPolygon(r, -0.5f).empty());
    struct Case {
        float amount;
        Vec2 end;  // where the sweep's edge meets the outline
    } cases[] = {{0.125f, {100, 0}}, {0.25f, {100, 50}}, {0.5f, {50, 100}}, {0.75f, {0, 50}}, {1, {50, 0}}};
    // These amounts end on a corner or the middle of a side, where a square's swept area is
    // exactly proportional to the angle. Between them it isn't, so the area check below holds only
    // for such eighths.
    for (const Case& c : cases) {
        const auto fan = RadialFillPolygon(r, c.amount);
        ASSERT_GE(fan.size(), 3u) << c.amount;
        EXPECT_EQ(fan[0], (Vec2{50, 50}));
        EXPECT_EQ(fan[1], (Vec2{50, 0}));  // starts straight up
        EXPECT_NEAR(fan.back().x, c.end.x, 1e-3f) << c.amount;
        EXPECT_NEAR(fan.back().y, c.end.y, 1e-3f) << c.amount;
        EXPECT_NEAR(Area(fan), 10000 * c.amount, 1) << c.amount;
    }
    // The ring's cooldown fill: a quarter plus the wedge down the right edge; above 1 fills once.
    const float wedge = 0.5f * 50 * 50 * std::tan((0.296f * 360 - 90) * kDegToRad);
    // 0.296 of a turn is 106.56 degrees, 16.56 past the quarter. The wedge adds about 372 to 2500,
    // giving about 2872, not the 2960 that plain proportion would suggest.
    EXPECT_NEAR(Area(RadialFillPolygon(r, 0.296f)), 2500 + wedge, 1);
    EXPECT_NEAR(Area(RadialFillPolygon(r, 3)), 10000, 1);
}

// A kept lookup answers as GetComponent would: absence until a component is added, and nothing
// once the object is on its way out.
TEST(UiLayout, AKeptComponentFollowsAdditionsAndRemoval) {
    Scene scene;
    auto& element = scene.CreateObject("Element");
    KeptComponent<WorldAnchor> anchor;
    EXPECT_EQ(anchor.Of(element), nullptr);
    // The second question may be answered from a remembered absence, which the component added
    // next must overturn.
    EXPECT_EQ(anchor.Of(element), nullptr);
    auto& added = element.AddComponent<WorldAnchor>();
    EXPECT_EQ(anchor.Of(element), &added);
    auto& other = scene.CreateObject("Other");
    EXPECT_EQ(anchor.Of(other), nullptr);  // another object is looked at afresh
    EXPECT_EQ(anchor.Of(element), &added);
    scene.Destroy(element);
    // No frame runs after Destroy, so the kept pointer has to be dropped at once, while the object
    // can still be asked about.
    EXPECT_EQ(anchor.Of(element), nullptr);
}

// A kept rectangle must be laid out again after any change it rests on: each case changes one
// thing and compares with a fresh layout, bit for bit.
TEST(UiLayout, AKeptScreenRectFollowsEveryChangeOfItsChain) {
    Scene scene;
    auto& canvas = skyswing::ui::FullScreen(scene, nullptr, "Canvas");
    // Plain starts without a RectTransform, so the chain from Element to Canvas passes through an
    // object that has no rectangle of its own.
    auto& plain = scene.CreateObject("Plain", &canvas);
    auto& panel = skyswing::ui::Panel(scene, &plain, "Panel", {{1, 0}, {-30, 30}, {300, 200}});
    auto& other = skyswing::ui::Panel(scene, &canvas, "Other", {{0, 1}, {40, -40}, {120, 80}});
    auto& element = skyswing::ui::Panel(scene, &panel, "Element", {{0.5f, 0.5f}, {10, 5}, {50, 20}});
    auto& rt = *element.GetComponent<RectTransform>();
    KeptScreenRect kept;
    UiScreen screen{1280, 720};
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The changes pile up: each case starts from the state the previous one left, and the same
    // kept rectangle is used throughout. The first case changes nothing and sets the baseline.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the element's size", [&] { rt.sizeDelta.x = 64; }},
        {"a parent's position", [&] { panel.GetComponent<RectTransform>()->anchoredPosition.y = 90; }},
        {"the top's anchors", [&] { canvas.GetComponent<RectTransform>()->anchorMax = {0.5f, 0.5f}; }},
        {"the screen", [&] { screen = {1920, 1080}; }},
        {"a rectangle on a plain object", [&] {
             // None of the existing rectangles is edited here; the chain itself gains a link, so
             // watching only the old members' values would miss it.
             auto& r = plain.AddComponent<RectTransform>();
             r.anchorMin = r.anchorMax = {0, 0};
             r.sizeDelta = {500, 400};
         }},
        {"a new parent", [&] { panel.SetParent(&other); }},
        {"a sign of zero", [&] { rt.anchoredPosition = {-0.0f, 5}; }},
    };
    for (const Case& c : cases) {
        c.change();
        const Rect got = kept.Of(rt, screen.width, screen.height, screen.scale());
        const Rect fresh = rt.ScreenRect(screen.width, screen.height, screen.scale());
        // Comparing bytes also tells 0 from -0, which == treats as equal.
        EXPECT_EQ(std::memcmp(&got, &fresh, sizeof got), 0) << c.name;
        // Nothing has changed since the call above, so this second answer checks the path where
        // the rectangle may be reused.
        EXPECT_EQ(kept.Of(rt, screen.width, screen.height, screen.scale()), fresh) << c.name;
    }
}
