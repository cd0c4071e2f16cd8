// libFuzzer target for the section-map loader: any text is refused with a message or loaded to
// a map whose every shape the physics engine builds as a solid (or trigger). Box2D asserting, or
// a shape the loader accepted but the collider had to drop, is a failure.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "world/section_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetSink([](const platform::LogLine&) {});
        return true;
    }();
    (void)quiet;
    if (size > world::kMaxSectionMapBytes) return 0;
    std::string error;
    const auto map =
        world::ParseSectionMap(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.tmj", error);
    if (!map) {
        if (error.rfind("fuzz.tmj: ", 0) != 0) std::abort();
        return 0;
    }
    // Built as the level builds sections: a root at the first section's place, a child per shape.
    platform::Scene scene(1);
    auto& root = scene.CreateObject("section");
    root.transform().SetPosition({105, 0, 0});
    std::vector<platform::Collider2D*> colliders;
    for (const world::SectionShape& shape : map->shapes) {
        auto& o = scene.CreateObject(shape.tag, &root);
        o.transform().SetLocalPosition({shape.center.x, shape.center.y, 0});
        platform::Collider2D* collider = nullptr;
        if (shape.kind == world::ShapeKind::Box) {
            auto& box = o.AddComponent<platform::BoxCollider2D>();
            box.size = shape.size;
            collider = &box;
        } else {
            auto& polygon = o.AddComponent<platform::PolygonCollider2D>();
            polygon.points = shape.points;
            collider = &polygon;
        }
        collider->isTrigger = shape.IsTrigger();
        colliders.push_back(collider);
    }
    platform::FrameLoop loop(scene);
    loop.RunFrame(scene.time().fixedDeltaTime);
    for (const platform::Collider2D* collider : colliders)
        if (!collider->attached()) std::abort();
    return 0;
}
