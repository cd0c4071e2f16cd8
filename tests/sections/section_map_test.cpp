/*
 * Checks the loader that turns Tiled JSON maps into section shapes and points, and the library
 * that loads a folder of them. MinimalMap builds one valid map in memory; the failure cases mostly
 * change a single thing in it, write it to a ScratchDir and compare the error text. The changes
 * find objects by id or by position in their layer, so the ids 1 to 8, the layer order and the
 * object order in MinimalMap are relied on. Conversion is checked against hand-computed units: 16
 * px make one unit, x is shifted by -110 and y is flipped.
 */
#include "world/section_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::Vec2;
using world::SectionShape;

// A unique scratch folder per test, removed afterwards.
class ScratchDir {
public:
    // The test name and process id keep parallel runs apart; leftovers under the same path are
    // removed first so that a library load finds nothing but this test's files.
    ScratchDir() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::path(::testing::TempDir()) /
                ("sections_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() { fs::remove_all(path_); }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned. A second write to the same name replaces the old content.
    std::string Write(const std::string& name, const std::string& text) const {
        const fs::path file = path_ / name;
        std::ofstream(file) << text;
        return file.string();
    }
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

json Rect(int id, const std::string& name, const std::string& tag, double x, double y, double w, double h) {
    return {{"id", id}, {"name", name}, {"type", tag}, {"x", x},
            {"y", y},   {"width", w},   {"height", h}, {"rotation", 0}};
}

json Point(int id, double x, double y) {
    return {{"id", id}, {"name", ""}, {"type", ""}, {"point", true}, {"x", x}, {"y", y}, {"width", 0}, {"height", 0}};
}

json Layer(int id, const std::string& name, json objects) {
    return {{"id", id}, {"name", name}, {"type", "objectgroup"}, {"objects", std::move(objects)}, {"x", 0}, {"y", 0}};
}

// The smallest valid section: a rooftop on its wall, a polygon, the spawner and two of each point.
json MinimalMap() {
    // Narrower than the roof by 3.2 px on each side, and reaching from the roof's underside at y
    // 864 to the map's bottom at 1024. The empty "type" leaves "class" as the one source of its
    // tag.
    json face = Rect(2, "face", "", 3.2, 864, 473.6, 160);
    face["class"] = "Wall";  // Tiled 1.9 style
    json ramp = {{"id", 3},
                 {"name", "ramp"},
                 {"type", "Wall"},
                 {"x", 1600},
                 {"y", 864},
                 {"rotation", 0},
                 {"polygon", {{{"x", 0}, {"y", 0}}, {{"x", 16}, {"y", -32}}, {{"x", 32}, {"y", 0}}}}};
    json solids = json::array({Rect(1, "roof", "Floor", 0, 848, 480, 16), face, ramp,
                               Rect(4, "spawner_7_extra", "SectionSpawner", 160, 0, 32, 848)});
    // The JSON library reads a brace list as an object when each element is a pair led by a
    // string, and as an array otherwise. The empty tileset list is therefore spelled
    // json::array().
    return {{"type", "map"},
            {"version", "1.10"},
            {"tiledversion", "1.10.2"},
            {"orientation", "orthogonal"},
            {"renderorder", "right-down"},
            {"infinite", false},
            {"width", 200},
            {"height", 64},
            {"tilewidth", 16},
            {"tileheight", 16},
            {"nextlayerid", 4},
            {"nextobjectid", 9},
            {"tilesets", json::array()},
            {"layers",
             {Layer(1, "Solids", solids), Layer(2, "CoinPoints", {Point(5, 480, 800), Point(6, 512, 784)}),
              Layer(3, "DronePoints", {Point(7, 640, 720), Point(8, 1760, 1024)})}}};
}

// Returns a reference into the map, so a change through it alters the map itself; adding or
// erasing objects in that layer can invalidate it. An unknown id throws, so a mutation cannot
// silently miss its target.
json& Object(json& map, int id) {
    for (json& layer : map["layers"]) {
        for (json& object : layer["objects"]) {
            if (object["id"] == id) return object;
        }
    }
    throw std::runtime_error("no object " + std::to_string(id));
}

// Edits the dumped text for values that a json number cannot carry through dump(), such as NaN or
// 1e999. Only the first match is replaced and a missing one throws, so the search text must follow
// the compact form without spaces.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no " + from);
    return text.replace(at, from.size(), to);
}

::testing::AssertionResult Near(Vec2 actual, Vec2 expected) {
    // A NaN coordinate fails its comparison, so it counts as a mismatch.
    if (std::abs(actual.x - expected.x) < 1e-4f && std::abs(actual.y - expected.y) < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") != (" << expected.x << ", "
                                         << expected.y << ")";
}

TEST(SectionMapLoader, ConvertsTiledPixelsToSectionLocalUnits) {
    ScratchDir dir;
    const std::string path = dir.Write("07_minimal.tmj", MinimalMap().dump());
    std::string error;
    const auto map = world::LoadSectionMap(path, error);
    ASSERT_TRUE(map) << error;

    EXPECT_EQ(map->file, path);
    EXPECT_EQ(map->name, "07_minimal");
    EXPECT_EQ(map->sectionNumber, 7);
    ASSERT_EQ(map->shapes.size(), 4u);

    const SectionShape& roof = map->shapes[0];
    EXPECT_EQ(roof.id, 1);
    EXPECT_EQ(roof.tag, "Floor");
    EXPECT_FALSE(roof.IsTrigger());
    // Worked through: the centre lies at 240 px, 856 px; 240 / 16 - 110 = -95 and (1024 - 856) /
    // 16 = 10.5.
    EXPECT_TRUE(Near(roof.center, {-95, 10.5f}));
    EXPECT_TRUE(Near(roof.size, {30, 1}));
    EXPECT_EQ(map->shapes[1].tag, "Wall");
    EXPECT_TRUE(Near(map->shapes[1].center, {-95, 5}));

    // Given clockwise in world orientation: stored counter-clockwise, relative to the object's position.
    const SectionShape& ramp = map->shapes[2];
    EXPECT_EQ(ramp.kind, world::ShapeKind::Polygon);
    EXPECT_TRUE(Near(ramp.center, {-10, 10}));
    ASSERT_EQ(ramp.points.size(), 3u);
    // Shoelace sum, positive for counter-clockwise order. The triangle is 2 units wide and 2 high,
    // so twice its area is 4; clockwise storage would give -4.
    float twiceArea = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec2 a = ramp.points[i], b = ramp.points[(i + 1) % 3];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    EXPECT_FLOAT_EQ(twiceArea, 4);
    // The starting corner is left open, so each one is searched for. Exact equality holds because
    // 16 px and 32 px divide by 16 without rounding.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 2}, Vec2{2, 0}}) {
        EXPECT_NE(std::find(ramp.points.begin(), ramp.points.end(), corner), ramp.points.end());
    }

    EXPECT_TRUE(map->shapes[3].IsTrigger());
    ASSERT_EQ(map->coinPoints.size(), 2u);
    EXPECT_TRUE(Near(map->coinPoints[1], {-78, 15}));
    ASSERT_EQ(map->dronePoints.size(), 2u);
    EXPECT_TRUE(Near(map->dronePoints[1], {0, 0}));  // the section's origin, on the map's edge
}

struct BrokenCase {
    const char* label;
    std::function<std::string()> text;
    const char* expected;  // part of the message after the file name
};

std::string Mutated(const std::function<void(json&)>& change) {
    json map = MinimalMap();
    change(map);
    return map.dump();
}

TEST(SectionMapLoader, RejectsBrokenMapsNamingTheFileAndObject) {
    const std::vector<BrokenCase> cases = {
        {"truncated JSON", [] { return MinimalMap().dump().substr(0, 200); }, "not a valid JSON map"},
        {"NaN literal", [] { return Replaced(MinimalMap().dump(), "\"x\":1600", "\"x\":NaN"); },
         "not a valid JSON map"},
        {"number overflow", [] { return Replaced(MinimalMap().dump(), "\"x\":1600", "\"x\":1e999"); },
         "not a valid JSON map"},
        {"huge number", [] { return Replaced(MinimalMap().dump(), "\"x\":1600", "\"x\":1e300"); },
         "object 3 \"ramp\": lies outside the map"},
        {"not an object", [] { return std::string("[1, 2]"); }, "the file is not a JSON object"},
        {"no layers", [] { return Mutated([](json& m) { m.erase("layers"); }); }, "map: missing \"layers\""},
        {"wrong grid", [] { return Mutated([](json& m) { m["width"] = 100; }); }, "must be 200 x 64 tiles of 16 px"},
        {"huge id", [] { return Mutated([](json& m) { Object(m, 1)["id"] = 1e20; }); }, "\"id\" is not a whole number"},
        {"duplicate id", [] { return Mutated([](json& m) { Object(m, 2)["id"] = 1; }); },
         "object 1 \"face\": id 1 is used twice"},
        {"position as text", [] { return Mutated([](json& m) { Object(m, 1)["x"] = "0"; }); },
         "object 1 \"roof\": \"x\" is not a number"},
        {"rotated", [] { return Mutated([](json& m) { Object(m, 1)["rotation"] = 90; }); },
         "object 1 \"roof\": is rotated by 90 degrees"},
        {"ellipse", [] { return Mutated([](json& m) { Object(m, 1)["ellipse"] = true; }); },
         "object 1 \"roof\": is an ellipse"},
        {"no class", [] { return Mutated([](json& m) { Object(m, 1)["type"] = ""; }); },
         "object 1 \"roof\": has no class"},
        {"unknown class", [] { return Mutated([](json& m) { Object(m, 1)["type"] = "Lava"; }); },
         "object 1 \"roof\": unknown class \"Lava\""},
        {"zero height", [] { return Mutated([](json& m) { Object(m, 1)["height"] = 0; }); },
         "object 1 \"roof\": width and height must be greater than zero"},
        {"off the map", [] { return Mutated([](json& m) { Object(m, 1)["x"] = 3000; }); },
         "object 1 \"roof\": lies outside the map"},
        {"concave polygon",
         [] {
             return Mutated([](json& m) {
                 // In this order the outline turns one way at (32, 0) and the other way at (16,
                 // -8), which dents the shape.
                 Object(m, 3)["polygon"] = {
                     {{"x", 0}, {"y", 0}}, {{"x", 32}, {"y", 0}}, {{"x", 16}, {"y", -8}}, {{"x", 16}, {"y", -32}}};
             });
         },
         "object 3 \"ramp\": polygon must be convex"},
        {"repeated vertex",
         [] {
             return Mutated([](json& m) {
                 // The doubled corner gives an edge of length zero. It is reported as not convex,
                 // not as corners too close, so the convexity check must answer first.
                 Object(m, 3)["polygon"] = {{{"x", 0}, {"y", 0}}, {{"x", 0}, {"y", 0}}, {{"x", 16}, {"y", -32}}};
             });
         },
         "object 3 \"ramp\": polygon must be convex"},
        {"nine vertices",
         [] {
             return Mutated([](json& m) {
                 json ring = json::array();
                 for (int i = 0; i < 9; ++i) {
                     // 0.698 rad is about 40 degrees, so nine steps make a nearly regular ring of
                     // radius 32 px with sides of about 22 px. It is convex and large enough,
                     // leaving the vertex count as the one thing wrong.
                     ring.push_back({{"x", 32 * std::cos(i * 0.698)}, {"y", 32 * std::sin(i * 0.698)}});
                 }
                 Object(m, 3)["polygon"] = ring;
             });
         },
         "object 3 \"ramp\": polygon has 9 vertices; 3 to 8 are allowed"},
        {"two vertices",
         [] {
             return Mutated([](json& m) { Object(m, 3)["polygon"] = {{{"x", 0}, {"y", 0}}, {{"x", 9}, {"y", 0}}}; });
         },
         "polygon has 2 vertices"},
        {"box thinner than a solid can be", [] { return Mutated([](json& m) { Object(m, 1)["height"] = 0.05; }); },
         "object 1 \"roof\": is 480 x 0.05 px; a solid needs at least 0.32 px each way"},
        {"polygon with a very short edge",
         [] {
             return Mutated([](json& m) {
                 // The third and fourth corners are 0.2 px by 0.1 px apart, about 0.22 px, below
                 // the limit of 0.32. The outline is still convex, so the convexity check lets it
                 // through.
                 Object(m, 3)["polygon"] = {
                     {{"x", 0}, {"y", 0}}, {{"x", 16}, {"y", -32}}, {{"x", 32}, {"y", 0}}, {{"x", 31.8}, {"y", 0.1}}};
             });
         },
         "object 3 \"ramp\": polygon has corners closer than 0.32 px"},
        {"sliver polygon",
         [] {
             return Mutated([](json& m) {
                 // The corners are about 160 px apart, yet the middle one rises just 0.1 px above
                 // the base line, so the thickness check has to catch it.
                 Object(m, 3)["polygon"] = {{{"x", 0}, {"y", 0}}, {{"x", 160}, {"y", -0.1}}, {{"x", 320}, {"y", 0}}};
             });
         },
         "object 3 \"ramp\": polygon is thinner than 0.32 px"},
        {"too many objects",
         [] {
             return Mutated([](json& m) {
                 // Adds 1000 rectangles to the 8 objects already there, giving 1008. The total is
                 // a property of the map, so the message names no object.
                 for (int id = 100; id < 1100; ++id) m["layers"][0]["objects"].push_back(Rect(id, "", "Floor", 0, 0, 16, 16));
             });
         },
         "map: has more than 1000 objects"},
        {"too many points",
         [] {
             return Mutated([](json& m) {
                 // The layer starts with 2 points, so id 298, the 199th added, is the 201st point
                 // and the first over the limit. The total of 208 objects stays below the limit of
                 // 1000.
                 for (int id = 100; id < 300; ++id) m["layers"][1]["objects"].push_back(Point(id, 480, 800));
             });
         },
         "object 298: layer \"CoinPoints\" holds more than 200 points"},
        {"no spawner", [] { return Mutated([](json& m) { m["layers"][0]["objects"].erase(3); }); },
         "map: has no \"SectionSpawner\" object"},
        {"two spawners",
         [] {
             return Mutated([](json& m) {
                 m["layers"][0]["objects"].push_back(Rect(9, "spawner_8", "SectionSpawner", 0, 0, 16, 16));
             });
         },
         "object 9 \"spawner_8\": a second \"SectionSpawner\" (the first is object 4 \"spawner_7_extra\")"},
        {"spawner without number", [] { return Mutated([](json& m) { Object(m, 4)["name"] = "spawner_seven"; }); },
         "object 4 \"spawner_seven\": a \"SectionSpawner\" must be named"},
        {"point in a shape layer",
         [] { return Mutated([](json& m) { m["layers"][0]["objects"].push_back(Point(9, 0, 0)); }); },
         "object 9: points belong in the \"CoinPoints\" or \"DronePoints\" layer"},
        {"shape in a point layer",
         [] {
             return Mutated([](json& m) { m["layers"][1]["objects"].push_back(Rect(9, "", "Floor", 0, 0, 16, 16)); });
         },
         "object 9: layer \"CoinPoints\" holds points only"},
        {"one coin point", [] { return Mutated([](json& m) { m["layers"][1]["objects"].erase(1); }); },
         "at least 2 points in the \"CoinPoints\" layer"},
        {"one drone point", [] { return Mutated([](json& m) { m["layers"][2]["objects"].erase(0); }); },
         "at least 2 points in the \"DronePoints\" layer"},
        {"triggers only",
         [] {
             return Mutated([](json& m) {
                 for (int id : {1, 3}) Object(m, id)["type"] = "Glass";
                 // The face takes its tag from "class" because its "type" is empty, so this is the
                 // field to change. With it, every shape left is a trigger, the spawner included.
                 Object(m, 2)["class"] = "PassThrough";
             });
         },
         "map: has no solid shape"},
    };
    ScratchDir dir;
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.Write("broken.tmj", c.text());
        std::string error;
        EXPECT_FALSE(world::LoadSectionMap(path, error));
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(world::LoadSectionMap(dir.Path() + "/missing.tmj", error));
    EXPECT_EQ(error, dir.Path() + "/missing.tmj: cannot read the file: No such file or directory");
    // One byte over the limit. Blanks alone would not parse either, so the message shows that the
    // size check comes first.
    const std::string huge = dir.Write("huge.tmj", std::string(world::kMaxSectionMapBytes + 1, ' '));
    EXPECT_FALSE(world::LoadSectionMap(huge, error));
    EXPECT_NE(error.find("more than the 1048576 allowed"), std::string::npos) << error;
    const std::string pipe = dir.Path() + "/pipe.tmj";
    // Opening a pipe for plain reading waits for a writer, and none exists here, so a loader that
    // did not look at the file type before reading could hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(world::LoadSectionMap(pipe, error));
    EXPECT_EQ(error, pipe + ": is not a regular file");
}

TEST(SectionLibrary, KeepsValidMapsInFileOrderAndLogsBrokenOnes) {
    ScratchDir dir;
    // Written in reverse name order, so the expected order cannot come from the order of creation.
    // Both maps hold the same spawner name, which the library accepts.
    dir.Write("b_second.tmj", MinimalMap().dump());
    dir.Write("a_first.tmj", MinimalMap().dump());
    const std::string broken = dir.Write("c_broken.tmj", "{");
    dir.Write("notes.txt", "not a map");
    platform::LogCapture log;

    const world::SectionLoadReport report = world::LoadSectionLibrary(dir.Path());

    ASSERT_EQ(report.sections.size(), 2u);
    EXPECT_EQ(report.sections[0].name, "a_first");
    EXPECT_EQ(report.sections[1].name, "b_second");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].rfind(broken + ": not a valid JSON map", 0), 0u) << report.errors[0];
    EXPECT_EQ(log.Lines(), (std::vector<platform::LogLine>{{platform::LogLevel::Error, report.errors[0]}}));

    const auto missing = world::LoadSectionLibrary(dir.Path() + "/none");
    EXPECT_TRUE(missing.sections.empty());
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("cannot read the section folder"), std::string::npos);
}

}  // namespace
