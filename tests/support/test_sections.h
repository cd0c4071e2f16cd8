/*
 * Builds a section by chained calls on a value that already holds a roof, then converts it to a
 * Tiled map with one object layer each for solids, coin points and drone points, and writes that
 * to a file. The conversion moves the origin to the map's top left corner, with y running down and
 * 16 pixels to a unit. The spawner is kept apart from the boxes and joins the solids last.
 */
#pragma once
// Small section maps written for a test, in section-local world units (x from -110 to 90,
// y from 0 up to 64), turned into the Tiled JSON the level loader reads.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gameplay {

struct MapBox {
    std::string tag;
    std::string name;
    float left = 0, bottom = 0, right = 0, top = 0;
};

// The roof every test section runs on: its top at y 10, end to end with its neighbours.
inline constexpr float kRoofTop = 10;

struct TestSection {
    std::vector<MapBox> boxes{{"Floor", "roof", -110, kRoofTop - 1, 90, kRoofTop}};
    std::string spawnerName = "spawner_1";
    float spawnerX = 0;

    // Returns the section itself for chaining. When called on a temporary, use or copy the result
    // within the same statement, since it is a reference.
    TestSection& With(MapBox box) {
        boxes.push_back(std::move(box));
        return *this;
    }
    TestSection& Spawner(std::string name, float x = 0) {
        spawnerName = std::move(name);
        spawnerX = x;
        return *this;
    }
};

inline nlohmann::json ToTiled(const TestSection& section) {
    using nlohmann::json;
    int id = 1;
    // The id counter is shared with `point`, so ids stay unique across the layers. The default
    // roof gets id 1 at x 0, y (64 - 10) * 16 = 864, 3200 wide and 16 high.
    auto rect = [&id](const MapBox& b) {
        return json{{"id", id++},
                    {"name", b.name},
                    {"type", b.tag},
                    {"x", (b.left + 110) * 16},
                    {"y", (64 - b.top) * 16},
                    {"width", (b.right - b.left) * 16},
                    {"height", (b.top - b.bottom) * 16},
                    {"rotation", 0}};
    };
    auto point = [&id](float x, float y) {
        return json{{"id", id++}, {"name", ""}, {"type", ""}, {"point", true}, {"x", (x + 110) * 16},
                    {"y", (64 - y) * 16}, {"width", 0}, {"height", 0}};
    };
    json solids = json::array();
    for (const MapBox& b : section.boxes) solids.push_back(rect(b));
    solids.push_back(rect({"SectionSpawner", section.spawnerName, section.spawnerX, kRoofTop, section.spawnerX + 2, 40}));
    json coins = json::array({point(-50, 14), point(-40, 14)});
    json drones = json::array({point(20, 30), point(40, 30)});
    auto layer = [](int layerId, const char* name, json objects) {
        return json{{"id", layerId}, {"name", name}, {"type", "objectgroup"}, {"objects", std::move(objects)},
                    {"x", 0},        {"y", 0}};
    };
    return {{"type", "map"},
            {"orientation", "orthogonal"},
            {"infinite", false},
            {"width", 200},
            {"height", 64},
            {"tilewidth", 16},
            {"tileheight", 16},
            {"tilesets", json::array()},
            {"layers", {layer(1, "Solids", solids), layer(2, "CoinPoints", coins), layer(3, "DronePoints", drones)}}};
}

// The temporary stream closes at the end of the statement, so the file is complete on return.
// `dir` must already exist.
inline void WriteSection(const std::string& dir, const std::string& fileName, const TestSection& section) {
    std::ofstream(dir + "/" + fileName) << ToTiled(section).dump();
}

}  // namespace gameplay
