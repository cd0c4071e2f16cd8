/*
 * Gives objects a ShapeRenderer; for section shapes the tag serves as the style and also decides
 * the drawing order.
 */
#include "scene/scene_looks.h"

#include <map>

#include "platform/render/shape_renderer.h"

namespace skyswing {
namespace {

// Back to front: zones behind everything, building faces, the street, then what stands on them.
int SortingOrderOf(const std::string& style) {
    static const std::map<std::string, int> orders{{"PassThrough", 2}, {"Wall", 10}, {"Ground", 12},
                                                   {"Floor", 20},       {"Roof", 22}, {"Glass", 24}};
    auto it = orders.find(style);
    // A tag that is not listed gets 15, above Ground's 12 and below Floor's 20.
    return it == orders.end() ? 15 : it->second;
}

}  // namespace

void AddShapeLook(platform::GameObject& object, const world::SectionShape& shape) {
    auto& r = object.AddComponent<platform::ShapeRenderer>();
    r.style = shape.tag;
    r.sortingOrder = SortingOrderOf(shape.tag);
    // Only the field that fits the shape's kind is set; the other keeps its default.
    if (shape.kind == world::ShapeKind::Box) r.size = shape.size;
    else r.points = shape.points;
}

void AddBoxLook(platform::GameObject& object, const char* style, platform::Vec2 size, int sortingOrder) {
    auto& r = object.AddComponent<platform::ShapeRenderer>();
    r.style = style;
    r.size = size;
    r.sortingOrder = sortingOrder;
}

}  // namespace skyswing
