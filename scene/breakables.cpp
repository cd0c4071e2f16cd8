#include "scene/breakables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/damage_radius.h"
#include "enemies/debris.h"
#include "enemies/destrucible_sprite.h"
#include "enemies/drone.h"
#include "enemies/drone_looks.h"
#include "enemies/drone_view_cone.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "scene/animations.h"
#include "scene/layers.h"
#include "world/bobbing_height.h"

namespace skyswing {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;

namespace {

// The drone's tuning, chosen by playing and by the autoplayer's runs (scripts/drone_figures):
// - The sight cone reaches 16 units ahead and the spotting takes 0.45 s before the turn: a runner
//   at 40 units/s entering it still reaches the drone before it turns (a kill), a slow one does
//   not and is chased.
// - The chase starts from rest and takes a second to reach full speed, so a drone that turns just
//   behind a fast runner falls back and one ahead of a slow runner still catches it.
// - A radius of 4.5 at scale 1 (9 at speed 100): a drone 5 units over a rooftop breaks as the
//   runner passes under it; at speed, near misses count too.
constexpr float kDroneRadius = 1.4f;
constexpr float kDamageRadius = 4.5f;
constexpr Vec2 kDroneSize{4.4f, 3.1f};
// The cone's wedge in the drone's frame: apex at the drone, opening toward where the runner comes from.
constexpr Vec2 kConeCentre{-8, -1.5f};
constexpr Vec2 kConeSize{16, 17};
constexpr float kPieceMass = 0.1f;
constexpr float kShardMass = 0.05f;

// Per-frame rises and falls that cancel over 1.2 s: a hover of about a tenth of a unit each way.
platform::Curve HoverCurve() {
    return platform::Curve({{0, 0.008f, 0, 0}, {0.6f, -0.008f, 0, 0}, {1.2f, 0.008f, 0, 0}});
}

platform::Curve DroneSpeedCurve() {
    return platform::Curve({{0, 0, 0, 1.2f}, {0.5f, 0.55f, 1.1f, 1.1f}, {1.0f, 1, 0.4f, 0}});
}

// What every drone copy shares, made once with the template: the state machines (the animators
// only read them) and the curves each copy takes as its own.
struct DroneControllers {
    std::shared_ptr<const platform::AnimatorController> drone = animations::Drone();
    std::shared_ptr<const platform::AnimatorController> cone = animations::DroneCone();
    platform::Curve hover = HoverCurve();
    platform::Curve speed = DroneSpeedCurve();
};

GameObject& AddPiece(Scene& s, GameObject& parent, const std::string& sprite, Vec2 at, Vec2 size, float mass,
                     int order) {
    auto& piece = s.CreateObject(parent.name() + "Piece", &parent);
    piece.SetActive(false);
    piece.transform().SetLocalPosition({at.x, at.y, 0});
    auto& rb = piece.AddComponent<platform::Rigidbody2D>();
    rb.mass = mass;
    rb.angularDrag = 0.5f;
    auto& look = piece.AddComponent<platform::SpriteRenderer>();
    look.sprite = sprite;
    look.size = size;
    look.sortingOrder = order;
    piece.AddComponent<Debris>();
    return piece;
}


void BuildViewCone(Scene& s, GameObject& drone, Drone& brain, const DroneControllers& controllers) {
    auto& cone = s.CreateObject("ViewCone", &drone);
    cone.SetLayer(layers::kTriggers);
    cone.transform().SetLocalPosition({kConeCentre.x, kConeCentre.y, 0});
    auto& wedge = cone.AddComponent<platform::PolygonCollider2D>();
    wedge.isTrigger = true;
    const Vec2 apex = Vec2{0, 0} - kConeCentre;
    const float farX = apex.x - kConeSize.x;
    const float top = kConeSize.y / 2, bottom = -kConeSize.y / 2;
    wedge.points = {apex, {farX + 3, top}, {farX, top - 4}, {farX, bottom + 4}, {farX + 3, bottom}};
    auto& look = cone.AddComponent<platform::SpriteRenderer>();
    look.sprite = "drone/cone";
    look.size = kConeSize;
    look.sortingOrder = 28;
    auto& coneAnim = cone.AddComponent<platform::Animator>();
    coneAnim.controller = controllers.cone;
    cone.AddComponent<DroneViewCone>();
    auto& alert = cone.AddComponent<ConeAlertLook>();
    alert.anim = &coneAnim;
    alert.sprite = &look;
    brain.viewCone = &cone;
}

GameObject& BuildDrone(Scene& s, const DroneControllers& controllers) {
    auto& o = s.CreateObject("Drone");
    o.SetTag("Enemy");
    o.SetLayer(layers::kEnemies);
    auto& rb = o.AddComponent<platform::Rigidbody2D>();
    rb.gravityScale = 0;
    rb.freezeRotation = true;
    rb.mass = 1;
    auto& body = o.AddComponent<platform::CircleCollider2D>();
    body.radius = kDroneRadius;
    auto& anim = o.AddComponent<platform::Animator>();
    anim.controller = controllers.drone;
    // The hull hovers on a child of its own, so its bob never moves the body or its colliders.
    auto& hull = s.CreateObject("Hull", &o);
    auto& look = hull.AddComponent<platform::SpriteRenderer>();
    look.sprite = "drone";
    look.size = kDroneSize;
    look.sortingOrder = 32;
    auto& hover = hull.AddComponent<BobbingHeight>();
    hover.myCurve = controllers.hover;

    auto& hitBox = s.CreateObject("HitBox", &o);
    hitBox.SetTag("Enemy");
    hitBox.SetLayer(layers::kTriggers);
    auto& box = hitBox.AddComponent<platform::BoxCollider2D>();
    box.isTrigger = true;
    box.size = {3.2f, 2.4f};

    auto& pieces = o.AddComponent<DestrucibleSprite>();
    pieces.explodeForce = 160;
    pieces.forceLowerRandomLimit = 0.9f;
    pieces.forceUpperRandomLimit = 0.9f;
    pieces.angleLowerRandomLimit = -0.04f;
    pieces.angleUpperRandomLimit = 0.04f;
    pieces.sR = &look;
    pieces.circleCol = &body;
    pieces.boxCol = &box;
    pieces.anim = &anim;
    pieces.bobbingHeight = &hover;
    const struct {
        const char* sprite;
        Vec2 at, size;
    } kParts[] = {{"drone/piece0", {-1.4f, 0.8f}, {2.2f, 0.9f}}, {"drone/piece0", {1.4f, 0.8f}, {2.2f, 0.9f}},
                  {"drone/piece1", {-0.7f, -0.3f}, {1.9f, 1.4f}}, {"drone/piece1", {0.7f, -0.3f}, {1.9f, 1.4f}},
                  {"drone/piece2", {0, -0.4f}, {1.1f, 1.1f}}};
    pieces.destrucibleParts.reserve(std::size(kParts));
    for (const auto& p : kParts) pieces.destrucibleParts.emplace_back(&AddPiece(s, o, p.sprite, p.at, p.size, kPieceMass, 34));

    auto& flash = s.CreateObject("Flash", &o);
    flash.SetActive(false);
    auto& flashLook = flash.AddComponent<platform::SpriteRenderer>();
    flashLook.sprite = "fx/flash";
    flashLook.sortingOrder = 60;
    auto& burst = flash.AddComponent<FlashBurst>();
    burst.startSize = {3, 3};
    burst.endSize = {14, 14};

    auto& brain = o.AddComponent<Drone>();
    brain.speedCurve = controllers.speed;
    BuildViewCone(s, o, brain, controllers);

    // The explosion: a flash at its start, the sight cone gone with the drone, the body hidden at its end.
    platform::Handle<GameObject> flashHandle(&flash), cone(brain.viewCone);
    anim.BindEvent("DroneDestroyed", [flashHandle, cone] {
        if (flashHandle) flashHandle->SetActive(true);
        if (cone)
            if (auto* sprite = cone->GetComponent<platform::SpriteRenderer>()) sprite->SetEnabled(false);
    });
    platform::Handle<DestrucibleSprite> breaker(&pieces);
    anim.BindEvent("Explosion_End", [breaker] {
        if (breaker) breaker->Explosion_End();
    });
    anim.BindEvent("DroneDestroyed", [breaker] {
        if (breaker) breaker->DroneDestroyed();
    });
    return o;
}

}  // namespace

void SetUpEnemyLayers(Scene& s) {
    for (int l = 0; l < 32; ++l) {
        const bool enemyMeets = l == layers::kWorld || l == layers::kDamage;
        s.physics().SetLayerCollision(layers::kEnemies, l, enemyMeets);
        s.physics().SetLayerCollision(layers::kDamage, l, l == layers::kEnemies);
    }
}

std::unique_ptr<platform::ObjectTemplate> MakeDroneTemplate() {
    auto tmpl = std::make_unique<platform::ObjectTemplate>();
    tmpl->name = kDroneTemplateName;
    tmpl->build = [controllers = DroneControllers{}](Scene& s) -> GameObject& { return BuildDrone(s, controllers); };
    return tmpl;
}

GameObject& AddDamageRadius(Scene& s, GameObject& player) {
    auto& o = s.CreateObject("DamageRadius", &player);
    o.SetLayer(layers::kDamage);
    auto& reach = o.AddComponent<platform::CircleCollider2D>();
    reach.isTrigger = true;
    reach.radius = kDamageRadius;
    o.AddComponent<DamageRadius>().player = &player;
    return o;
}

void AddGlassShards(Scene& s, GameObject& pane, DestrucibleSprite& glass, Vec2 size) {
    glass.explodeForce = 55;
    glass.forceLowerRandomLimit = 0.6f;
    glass.forceUpperRandomLimit = 0.6f;
    glass.angleLowerRandomLimit = -0.01f;
    glass.angleUpperRandomLimit = 0.01f;
    // A grid of shards over the pane, about one per 1.2 units of its length, at most 12.
    const int along = std::clamp(static_cast<int>(std::max(size.x, size.y) / 1.2f), 3, 10);
    const int across = std::max(size.x, size.y) == size.x ? std::clamp(static_cast<int>(size.y / 3), 1, 2) : 1;
    const bool tall = size.y >= size.x;
    glass.destrucibleParts.reserve(glass.destrucibleParts.size() + static_cast<std::size_t>(std::min(along * across, 12)));
    int made = 0;
    for (int i = 0; i < along && made < 12; ++i)
        for (int j = 0; j < across && made < 12; ++j, ++made) {
            const float u = (i + 0.5f) / along - 0.5f, v = (j + 0.5f) / across - 0.5f;
            const Vec2 at = tall ? Vec2{v * size.x, u * size.y} : Vec2{u * size.x, v * size.y};
            const float edge = std::clamp(std::min(size.x, size.y) * 1.2f, 1.0f, 2.2f);
            glass.destrucibleParts.emplace_back(&AddPiece(s, pane, "glass/shard" + std::to_string(made % 3), at,
                                                          {edge, edge * 1.3f}, kShardMass, 26));
        }
}

}  // namespace skyswing
