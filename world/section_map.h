#pragma once
// Section templates authored in the Tiled editor (JSON maps, .tmj) and read into plain data.
//
// Map layout: 16 px tiles, one tile per world unit, 200 x 64 tiles. World y points up, Tiled y
// points down. The section's origin (where the spawner places it) is at pixel x 1760 on the
// map's bottom edge, so a section covers local x from -110 to +90 and local y from 0 to 64.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace world {

inline constexpr int kSectionTilePx = 16;
inline constexpr int kSectionWidthTiles = 200;
inline constexpr int kSectionHeightTiles = 64;
inline constexpr float kSectionOriginX = 110;  // world units from the map's left edge
// The spawner's no-repeat draw needs at least two templates to choose from.
inline constexpr std::size_t kMinimumSections = 2;

enum class ShapeKind { Box, Polygon };

struct SectionShape {
    int id = 0;        // Tiled object id
    std::string name;  // Tiled object name (may be empty)
    std::string tag;   // "Floor", "Wall", "Ground", "Roof", "Glass", "PassThrough", "SectionSpawner"
    ShapeKind kind = ShapeKind::Box;
    platform::Vec2 center;               // Box: centre, section-local; Polygon: the object's position
    platform::Vec2 size;                 // Box only
    std::vector<platform::Vec2> points;  // Polygon only: vertices relative to `center`, counter-clockwise
    [[nodiscard]] bool IsTrigger() const;
};

struct SectionMap {
    std::string file;                  // path as loaded
    std::string name;                  // file stem, e.g. "03_glass_gallery"
    std::vector<SectionShape> shapes;  // in file order
    std::vector<platform::Vec2> coinPoints;
    std::vector<platform::Vec2> dronePoints;
    int sectionNumber = 0;  // N from the spawner's name word_N
};

struct SectionLoadReport {
    std::vector<SectionMap> sections;
    std::vector<std::string> errors;
};

// A map file larger than this is refused unread (a real one is some kilobytes).
inline constexpr std::size_t kMaxSectionMapBytes = 1024 * 1024;

// Parses and validates one map's text; `path` names it in messages. As LoadSectionMap.
std::optional<SectionMap> ParseSectionMap(std::string_view text, const std::string& path, std::string& error);

// Parses and validates one map. On failure returns std::nullopt and sets `error` to a message
// naming the file and, where there is one, the object id and name.
std::optional<SectionMap> LoadSectionMap(const std::string& path, std::string& error);

// Loads every *.tmj in `dir`, sorted by file name; broken maps go to `errors` (and the log),
// valid ones to `sections`.
SectionLoadReport LoadSectionLibrary(const std::string& dir);

}  // namespace world
