/*
 * Turns a SectionMap into a template whose build function creates one section per call: a root, a
 * child for each shape, and two spawner objects with a child per point. AddShape uses the shape's
 * tag and kind to choose the layer, the collider and the extra components. The template owns its
 * map but only points at the TemplateStore, so the store must outlive it.
 */
#include "scene/section_templates.h"

#include <algorithm>

#include "enemies/destrucible_sprite.h"
#include "platform/physics/collider2d.h"
#include "platform/render/shape_renderer.h"
#include "scene/breakables.h"
#include "scene/layers.h"
#include "scene/scene_looks.h"
#include "scene/template_store.h"
#include "world/placement_spawning.h"
#include "world/section_deletion.h"
#include "world/section_identifier.h"

namespace skyswing {
namespace {

// Size of the box around the points: (0, 0), (4, 1) and (2, 3) give (4, 3). An empty list returns
// early, because front() needs an element.
platform::Vec2 Extent(const std::vector<platform::Vec2>& points) {
    if (points.empty()) return {};
    platform::Vec2 lo = points.front(), hi = points.front();
    for (auto p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return hi - lo;
}

void AddShape(platform::Scene& scene, platform::GameObject& root, const world::SectionShape& shape) {
    auto& o = scene.CreateObject(shape.name.empty() ? shape.tag : shape.name, &root);
    o.SetTag(shape.tag);
    o.SetLayer(shape.IsTrigger() ? layers::kTriggers : layers::kWorld);
    o.transform().SetLocalPosition({shape.center.x, shape.center.y, 0});
    platform::Collider2D* collider = nullptr;
    if (shape.kind == world::ShapeKind::Box) {
        auto& box = o.AddComponent<platform::BoxCollider2D>();
        box.size = shape.size;
        collider = &box;
    } else {
        auto& poly = o.AddComponent<platform::PolygonCollider2D>();
        poly.points = shape.points;
        collider = &poly;
    }
    collider->isTrigger = shape.IsTrigger();
    AddShapeLook(o, shape);
    if (shape.tag == "SectionSpawner") o.AddComponent<SectionIdentifier>();
    if (shape.tag == "Glass") {
        auto& glass = o.AddComponent<DestrucibleSprite>();
        glass.sR = o.GetComponent<platform::ShapeRenderer>();
        glass.boxCol = collider;
        // A polygon's outline is in its points, so the shards get the extent of those instead of
        // the size.
        AddGlassShards(scene, o, glass, shape.kind == world::ShapeKind::Box ? shape.size : Extent(shape.points));
    }
}

// The spawner is created even when there are no points, so the caller can add its component in
// either case.
platform::GameObject& AddPoints(platform::Scene& scene, platform::GameObject& root, const char* name,
                                const std::vector<platform::Vec2>& points) {
    auto& spawner = scene.CreateObject(name, &root);
    int i = 0;
    for (auto p : points) {
        // Named under their spawner, short enough to need no heap of their own.
        auto& point = scene.CreateObject("Point" + std::to_string(i++), &spawner);
        point.transform().SetLocalPosition({p.x, p.y, 0});
    }
    return spawner;
}

}  // namespace

std::unique_ptr<platform::ObjectTemplate> MakeSectionTemplate(world::SectionMap map, const TemplateStore* store) {
    auto tmpl = std::make_unique<platform::ObjectTemplate>();
    tmpl->name = map.name;
    // The map moves into the function here, so its name has to be copied before this line.
    tmpl->build = [map = std::move(map), store](platform::Scene& scene) -> platform::GameObject& {
        auto& root = scene.CreateObject("section_" + map.name);
        root.AddComponent<SectionDeletion>().extent = world::kSectionWidthTiles - world::kSectionOriginX;
        for (const auto& shape : map.shapes) AddShape(scene, root, shape);
        // Looked up per copy: templates registered after the sections are still found.
        auto& coins = AddPoints(scene, root, "CoinSpawner", map.coinPoints).AddComponent<CoinSpawning>();
        auto& drones = AddPoints(scene, root, "DroneSpawner", map.dronePoints).AddComponent<DroneSpawning>();
        // Without a store the spawners still get their points, but no template to copy.
        if (store) {
            coins.coins = store->Find("Coin");
            drones.drone = store->Find("Drone");
        }
        return root;
    };
    return tmpl;
}

}  // namespace skyswing
