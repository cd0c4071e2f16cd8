// libFuzzer target for the section-map loader: any text is refused with a message or loaded to
// a map whose every shape the physics engine builds as a solid (or trigger). Box2D asserting, or
// a shape the loader accepted but the collider had to drop, is a failure.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scene/section_templates.h"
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
    // Built as the level builds sections, from the section template.
    platform::Scene scene(1);
    const auto section = skyswing::MakeSectionTemplate(*map);
    const auto& root = scene.Instantiate(*section, {105, 0, 0});
    platform::FrameLoop loop(scene);
    loop.RunFrame(scene.time().fixedDeltaTime);
    // The shapes are the root's first children, in map order.
    if (root.children().size() < map->shapes.size()) std::abort();
    for (std::size_t i = 0; i < map->shapes.size(); ++i) {
        const auto* collider = root.children()[i]->GetComponent<platform::Collider2D>();
        if (!collider || !collider->attached()) std::abort();
    }
    return 0;
}
