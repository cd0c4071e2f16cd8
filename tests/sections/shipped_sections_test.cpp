// The shipped section maps: they load, join each other and leave a route a good player survives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "world/section_map.h"

namespace {

using world::SectionMap;
using world::SectionShape;

constexpr float kEps = 1e-3f;

struct Extent {
    float left, right, bottom, top;
};

Extent ExtentOf(const SectionShape& shape) {
    if (shape.kind == world::ShapeKind::Box) {
        return {shape.center.x - shape.size.x / 2, shape.center.x + shape.size.x / 2, shape.center.y - shape.size.y / 2,
                shape.center.y + shape.size.y / 2};
    }
    // Starts inside out so that the first point replaces all four sides. The points are relative
    // to the centre, which is added back.
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (const auto& p : shape.points) {
        e = {std::min(e.left, shape.center.x + p.x), std::max(e.right, shape.center.x + p.x),
             std::min(e.bottom, shape.center.y + p.y), std::max(e.top, shape.center.y + p.y)};
    }
    return e;
}

// Holds pointers into the map's shapes, so the map must outlive it and keep its shapes in place.
// HasAnchor compares these addresses, so it needs the same map object.
struct Rooftop {
    const SectionShape* slab;
    const SectionShape* face;
    Extent extent;
};

// A rooftop is a thin "Floor" slab on a "Wall" body that reaches down to the street.
std::vector<Rooftop> RooftopsOf(const SectionMap& map) {
    std::vector<Rooftop> roofs;
    for (const SectionShape& slab : map.shapes) {
        if (slab.tag != "Floor" || slab.kind != world::ShapeKind::Box) continue;
        const Extent s = ExtentOf(slab);
        for (const SectionShape& face : map.shapes) {
            if (face.tag != "Wall" || face.kind != world::ShapeKind::Box) continue;
            const Extent w = ExtentOf(face);
            // The wall has to meet the slab's underside, stand at height 0 and stay within the
            // slab's width. A slab from 10 to 11 thus needs a wall from 0 to 10.
            if (std::abs(w.top - s.bottom) < kEps && std::abs(w.bottom) < kEps && w.left >= s.left &&
                w.right <= s.right) {
                roofs.push_back({&slab, &face, s});
            }
        }
    }
    // Left-to-right order lets the tests take the first as entry, the last as exit and neighbours
    // as the two sides of a gap.
    std::sort(roofs.begin(), roofs.end(),
              [](const Rooftop& a, const Rooftop& b) { return a.extent.left < b.extent.left; });
    return roofs;
}

// Something to swing from over [from - 15, to], its underside 6 to 20 units above `base`.
bool HasAnchor(const SectionMap& map, const std::vector<Rooftop>& roofs, float from, float to, float base) {
    return std::any_of(map.shapes.begin(), map.shapes.end(), [&](const SectionShape& shape) {
        const bool building = std::any_of(roofs.begin(), roofs.end(),
                                          [&](const Rooftop& r) { return r.slab == &shape || r.face == &shape; });
        const Extent e = ExtentOf(shape);
        // With from -80, to -60 and base 10, the shape must reach x -95 or beyond, begin at -60 or
        // before, and have its underside between 16 and 30. Roofs and their walls are left out by
        // address.
        return !shape.IsTrigger() && shape.tag != "Ground" && !building && e.right >= from - 15 && e.left <= to &&
               e.bottom - base >= 6 && e.bottom - base <= 20;
    });
}

world::SectionLoadReport Shipped() { return world::LoadSectionLibrary(SKYSWING_CONTENT_DIR "/sections"); }

TEST(ShippedSections, AllLoadWithNumbersMatchingTheirFileNames) {
    const auto report = Shipped();
    // The message operand is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    ASSERT_GE(report.sections.size(), 10u);
    for (const SectionMap& map : report.sections) {
        SCOPED_TRACE(map.name);
        EXPECT_EQ(map.sectionNumber, std::stoi(map.name.substr(0, 2)));
        EXPECT_GE(map.coinPoints.size(), 4u);
        EXPECT_LE(map.coinPoints.size(), 8u);
        EXPECT_GE(map.dronePoints.size(), 3u);
        EXPECT_LE(map.dronePoints.size(), 7u);
        for (const SectionShape& shape : map.shapes) {
            const Extent e = ExtentOf(shape);
            if (shape.tag == "Floor") {
                EXPECT_LE(e.top - e.bottom, 1 + kEps) << "a Floor must be a thin slab: object " << shape.id;
            }
            if (shape.tag == "SectionSpawner") {
                EXPECT_LE(e.right, -70) << "the spawner must lie within the first 40 units";
            }
        }
    }
}

TEST(ShippedSections, JoinAndEverySwingCrossingHasAnAnchor) {
    // The loop's reference to a member extends the life of the temporary report until the loop
    // ends.
    for (const SectionMap& map : Shipped().sections) {
        SCOPED_TRACE(map.name);
        const auto roofs = RooftopsOf(map);
        ASSERT_GE(roofs.size(), 2u);
        const Extent entry = roofs.front().extent, exit = roofs.back().extent;
        // Entry and exit share the top height 10 and reach the edges at -110 and 90, so one
        // section's exit meets the next one's entry.
        EXPECT_NEAR(entry.top, 10, kEps);
        EXPECT_LE(entry.left, -110 + kEps);
        EXPECT_GE(entry.right, -85);
        EXPECT_NEAR(exit.top, 10, kEps);
        EXPECT_GE(exit.right, 90 - kEps);
        EXPECT_GE(exit.right - exit.left, 15);

        for (std::size_t i = 0; i + 1 < roofs.size(); ++i) {
            const Extent a = roofs[i].extent, b = roofs[i + 1].extent;
            EXPECT_LE(b.left - a.right, 40) << "gap after x " << a.right;
            // A step up of more than 4 needs an anchor even over a narrow gap; a drop of the same
            // size does not. Heights are measured from the lower roof: tops of 10 and 16 put the
            // anchor's underside between 16 and 30.
            if (b.left - a.right > 6 || b.top - a.top > 4) {
                EXPECT_TRUE(HasAnchor(map, roofs, a.right, b.left, std::min(a.top, b.top)))
                    << "gap after x " << a.right;
            }
        }
        // Chimneys, billboards and live grates standing on a rooftop are swung over.
        for (const SectionShape& shape : map.shapes) {
            if (shape.tag != "Wall" && shape.tag != "Ground") continue;
            const Extent h = ExtentOf(shape);
            for (const Rooftop& roof : roofs) {
                if (std::abs(h.bottom - roof.extent.top) < kEps && h.left >= roof.extent.left &&
                    h.right <= roof.extent.right) {
                    // The obstacle cannot serve as its own anchor, since its underside is level
                    // with the roof and at least 6 units above it are required.
                    EXPECT_TRUE(HasAnchor(map, roofs, h.left, h.right, roof.extent.top)) << "obstacle " << shape.id;
                }
            }
        }
    }
}

}  // namespace
