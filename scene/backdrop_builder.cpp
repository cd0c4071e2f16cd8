/*
 * Builds the scenery behind the course and the character's spray can. `Layer` turns a `LayerSpec`
 * into a sprite that follows the camera by a fraction of its movement, and the skies, skylines,
 * blimp and building rows all go through it. `BuildBackdrop` hands the two looks to `SkylineLooks`
 * and the building rows to the selector already on `background`, which keep working with them
 * after the build. `BuildSprayer` stands apart: it stores a template for paint marks and gives the
 * character the component that uses it.
 */
#include "scene/backdrop_builder.h"

#include "flow/game_manager.h"
#include "platform/render/backdrop_sprite.h"
#include "platform/render/pixel_canvas.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "player/player.h"
#include "scene/template_store.h"
#include "scene/tuning.h"
#include "world/background_selector.h"
#include "world/bobbing_height.h"
#include "world/parallax_scrolling.h"
#include "world/skyline_looks.h"
#include "world/spray_paint.h"

namespace skyswing {
namespace {

using platform::BackdropSprite;
using platform::Color;
using platform::GameObject;
using platform::Hex;
using platform::Vec2;

// Both constants drive the name list as well as the building loops, so art must exist for each
// index below them.
constexpr int kBuildingVariants = 4;
// `BuildLook` picks its colours by testing for look 0 only, so a third look would take the colours
// of look 1.
constexpr int kLooks = 2;

// Layers are placed relative to where the camera starts: beside the character, at its height.
constexpr Vec2 kHome{0, tuning::kPlayerStart.y};

// `multiplier` sets the apparent depth: when the camera moves 100 units, a layer at 0.95 moves 95
// and slips back 5, while one at 0.5 slips back 50. `order` has to agree with it, so that nearer
// layers cover farther ones: sky 0, sun 1, skyline 2, blimp 5, building rows 10 to 12.
struct LayerSpec {
    const char* name;
    std::string sprite;
    Vec2 size;         // world units of the backdrop
    Vec2 at;           // centre, from the camera's start
    int order;
    Vec2 multiplier;   // of the camera's movement
    bool wrap = true;  // jumps back beside the camera a width away
};

BackdropSprite& Layer(platform::Scene& s, GameObject& parent, const LayerSpec& spec) {
    auto& o = s.CreateObject(spec.name, &parent);
    o.transform().SetPosition({kHome.x + spec.at.x, kHome.y + spec.at.y, 0});
    auto& sprite = o.AddComponent<BackdropSprite>();
    sprite.sprite = spec.sprite;
    sprite.size = spec.size;
    sprite.sortingOrder = spec.order;
    sprite.color = {1, 1, 1, 1};
    auto& parallax = o.AddComponent<ParallaxScrolling>();
    parallax._parallaxMultiplier = spec.multiplier;
    parallax.infiniteHorizontal = spec.wrap;
    return sprite;
}

// For "far" this gives "bg/far/0" to "bg/far/3".
std::vector<std::string> Variants(const std::string& row) {
    std::vector<std::string> names;
    for (int i = 0; i < kBuildingVariants; ++i) names.push_back("bg/" + row + "/" + std::to_string(i));
    return names;
}

// A slow swell: a per-frame rise and fall that sums to nothing over its 6 seconds.
platform::Curve Swell() {
    // The keys trace one sine period of 6 s: zero at 0, 3 and 6, the peak at 1.5 and the trough at
    // 4.5. `slope` is that sine's steepest rate, v * 2π / 6, about 0.0063. The halves mirror each
    // other, so the object does not drift; at 60 frames a second it rises about 0.7 units and
    // sinks as much again.
    const float v = 0.006f, slope = v * 3.14159265f / 3;
    return platform::Curve({{0, 0, slope, slope}, {1.5f, v, 0, 0}, {3, 0, -slope, -slope}, {4.5f, -v, 0, 0},
                            {6, 0, slope, slope}});
}

void BuildLook(platform::Scene& s, GameObject& background, SkylineLooks& looks, int look) {
    auto& root = s.CreateObject("Look" + std::to_string(look), &background);
    const std::string n = std::to_string(look);
    // The sky moves with the camera and fills the view from edge to edge at any height.
    auto& sky = Layer(s, root, {"Sky", "bg/sky/" + n, {80, 40}, {0, 1}, 0, {1, 1}});
    sky.opaque = true;
    sky.fillAbove = look == 0 ? Hex(0x0b0620) : Hex(0x020914);
    sky.fillBelow = look == 0 ? Hex(0x6a1b63) : Hex(0x1c2f5e);
    // The wrap brings a disc that never falls behind back beside the camera's centre.
    auto& sun = Layer(s, root, {"Sun", "bg/sun/" + n, {9, 9}, {7, 6}, 1, {1, 0.98f}});
    sun.tileHorizontal = false;
    // It follows slightly less than the sky in both directions, 0.95 across and 0.9 up, so it
    // shifts against the sky as the camera moves.
    auto& skyline = Layer(s, root, {"Skyline", "bg/skyline/" + n, {64, 12}, {0, -3}, 2, {0.95f, 0.9f}});
    skyline.fillBelow = look == 0 ? Hex(0x2a1450) : Hex(0x0f2a44);
    // Looks are appended in build order, so a look's position in this list equals its number;
    // `BuildBackdrop` must go on building them from 0 upward.
    looks.looks.push_back(&root);
}

}  // namespace

// Two single sprites, 2 * 3 for the looks and 3 * 4 buildings make 20 names. They have to match
// the strings used by the builders below and above; a sprite added there but not here would miss
// being painted ahead of time.
std::vector<std::string> BackdropSpriteNames() {
    std::vector<std::string> names{"bg/blimp", "spray/mark"};
    for (int look = 0; look < kLooks; ++look)
        for (const char* kind : {"sky", "sun", "skyline"}) names.push_back("bg/" + std::string(kind) + "/" + std::to_string(look));
    for (const char* row : {"far", "middle", "close"})
        for (auto& name : Variants(row)) names.push_back(name);
    return names;
}

void BuildBackdrop(platform::Scene& s, GameObject& background, GameManager* manager, Player* player) {
    auto& looks = background.AddComponent<SkylineLooks>();
    looks.manager = manager;
    looks.player = player;
    for (int look = 0; look < kLooks; ++look) BuildLook(s, background, looks, look);

    auto& blimps = s.CreateObject("Blimps", &background);
    // The final `false` turns the wrap off, so this layer is not moved back beside the camera as
    // the others are.
    auto& blimp = Layer(s, blimps, {"Blimp", "bg/blimp", {8, 3}, {-6, 8}, 5, {0.9f, 0.95f}, false});
    blimp.spacing = 70;
    auto& drift = blimp.gameObject().AddComponent<BobbingHeight>();
    drift.myCurve = Swell();
    drift.onlyShows = true;

    // The selector must be on `background` before this call, because the lookup's result is used
    // directly. Its three lists are filled first, since the rows below read them.
    auto& selector = *background.GetComponent<randomBackgroundSelector>();
    selector.buildingsFar = Variants("far");
    selector.buildingsMiddle = Variants("middle");
    selector.buildingsClose = Variants("close");
    // `slot` and `buildings` refer to the selector's own members, so filling a slot in the loop
    // changes the selector itself.
    struct Row {
        const char* name;
        Vec2 size, at, multiplier;
        int order;
        Color below;
        platform::Handle<platform::SpriteRenderer>& slot;
        const std::vector<std::string>& buildings;
    };
    // From far to close the horizontal multipliers fall from 0.85 to 0.7 to 0.5: over 100 units of
    // camera movement the rows slip back 15, 30 and 50 units, which gives the city its depth.
    for (const Row& row : {Row{"BuildingsFar", {48, 10}, {0, -6}, {0.85f, 0.8f}, 10, Hex(0x22123f), selector.sRFar,
                               selector.buildingsFar},
                           Row{"BuildingsMiddle", {40, 9}, {0, -8.5f}, {0.7f, 0.7f}, 11, Hex(0x180c30), selector.sRMiddle,
                               selector.buildingsMiddle},
                           Row{"BuildingsClose", {32, 8}, {0, -10}, {0.5f, 0.6f}, 12, Hex(0x0f0722), selector.sRClose,
                               selector.buildingsClose}}) {
        auto& layer = Layer(s, background, {row.name, "", row.size, row.at, row.order, row.multiplier});
        layer.fillBelow = row.below;
        // This gives the selector the row's sprite to draw its chosen building with; the layer
        // itself is created with no building picked.
        row.slot = &layer;
        // Every building the row may draw waits see-through beside it with its art made, so the
        // restart that swaps the buildings never stalls a frame.
        for (const std::string& building : row.buildings) {
            // Four per row, twelve in all. They get no parallax component, so they stay where the
            // row started.
            auto& ready = s.CreateObject(std::string(row.name) + "Ready", &background);
            ready.transform().SetPosition(layer.transform().position());
            auto& sprite = ready.AddComponent<BackdropSprite>();
            sprite.sprite = building;
            sprite.size = row.size;
            sprite.tileHorizontal = false;
            sprite.color = {1, 1, 1, 0};
        }
    }
}

void BuildSprayer(platform::Scene& s, GameObject& player, TemplateStore& store) {
    auto mark = std::make_unique<platform::ObjectTemplate>();
    mark->name = "SprayMark";
    // Runs once for each mark made from the template, so the ink and the size are drawn afresh
    // every time.
    mark->build = [](platform::Scene& scene) -> GameObject& {
        auto& o = scene.CreateObject("SprayMark");
        o.SetTag("Spray");
        auto& sprite = o.AddComponent<platform::SpriteRenderer>();
        sprite.sprite = "spray/mark";
        const Color inks[] = {Hex(0x39ff14), Hex(0xff3cac), Hex(0x2de2e6), Hex(0xffc857)};
        // The upper bound is the number of inks and is not itself drawn, so indices run from 0 to
        // 3; change it together with the array.
        sprite.color = inks[scene.cosmeticRandom().Range(0, 4)];
        // One draw serves both sides, which keeps the mark square.
        const float size = scene.cosmeticRandom().Range(0.5f, 0.9f);
        sprite.size = {size, size};
        sprite.sortingOrder = 3;
        return o;
    };
    // A child of the character, so the point the paint comes from moves along with it.
    auto& point = s.CreateObject("SprayPoint", &player);
    point.transform().SetLocalPosition({0.35f, 0.5f, 0});
    auto& sprayer = player.AddComponent<SprayPaint>();
    sprayer.active = true;
    sprayer.sprayPoint = &point;
    // The store takes over the template, and `mark` is empty from here on.
    sprayer.sprayPrefab = store.Add(std::move(mark));
    // The parent for the marks is an object of its own and not a child of the character, so marks
    // placed under it stay behind as the character moves on.
    sprayer.sprayParent = &s.CreateObject("SprayMarks");
}

}  // namespace skyswing
