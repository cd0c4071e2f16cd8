/*
 * Turns Tiled JSON maps into checked plain data, from a folder, a file or a text. The folder
 * loader gathers and sorts paths, the file loader reads the bytes under a size cap, and the parser
 * hands the JSON tree to a reader used once. The reader checks the grid, walks the layers and
 * objects while it fills one map, then checks that the content suffices. The first fault is thrown
 * and becomes an error text in the parser, so a map comes back complete or not at all. A broken
 * map does not stop the rest of its folder.
 */
#include "world/section_map.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/regular_file.h"
#include "platform/physics/shape_check.h"
#include "world/section_name.h"

namespace world {

// Every other tag counts as solid, and CheckContent relies on that when it looks for something to
// run on.
bool SectionShape::IsTrigger() const { return tag == "Glass" || tag == "PassThrough" || tag == "SectionSpawner"; }

namespace {

using nlohmann::json;

// The whole set of classes ReadTag accepts; a tag added here is solid unless IsTrigger names it as
// well.
constexpr std::array<std::string_view, 7> kTags = {"Floor", "Wall",        "Ground",        "Roof",
                                                   "Glass", "PassThrough", "SectionSpawner"};
// 200 tiles of 16 px give 3200 px across; 64 tiles give 1024 px down.
constexpr double kMapWidthPx = kSectionWidthTiles * kSectionTilePx;
constexpr double kMapHeightPx = kSectionHeightTiles * kSectionTilePx;
// Editors round coordinates; an object flush with the map's edge may overshoot by a hair.
constexpr double kEdgeTolerancePx = 0.01;
constexpr std::size_t kMaxPolygonVertices = 8;  // the physics engine's limit
// Group layers are read recursively; a hand-edited file must not exhaust the stack.
constexpr int kMaxGroupDepth = 16;
// Far above what a real section uses (a few dozen objects, a dozen points, some kilobytes), low
// enough that no map can stall the game.
constexpr std::size_t kMaxObjects = 1000;
constexpr std::size_t kMaxPlacementPoints = 200;  // per points layer
// The collider minimum is a length in world units; times 16 it can be compared with box sizes in
// pixels.
constexpr double kMinFeaturePx = platform::kMinColliderFeature * kSectionTilePx;
// Object kinds Tiled can draw that have no physics shape here: the member that marks each.
constexpr std::array<std::pair<const char*, const char*>, 4> kUnsupported = {
    {{"ellipse", "an ellipse"}, {"polyline", "a polyline"}, {"text", "a text object"}, {"gid", "a tile object"}}};

// Thrown inside the loader only: the first fault ends the load and becomes its message.
struct MapFault {
    std::string text;
};

// Does not return, so the code after a check can rely on the condition it tested.
[[noreturn]] void Fail(const std::string& text) { throw MapFault{text}; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The library's const operator[] is undefined for an absent key, so presence is tested first. The
// result refers into the parsed tree and is valid only as long as the tree is.
const json& Member(const json& node, const char* key, const std::string& where) {
    if (!node.contains(key)) Fail(where + ": missing " + Quoted(key));
    return node[key];
}

// The fallback stands in for an absent key only: a key that is there with another type, null
// included, still fails.
double Number(const json& node, const char* key, const std::string& where, std::optional<double> fallback = {}) {
    if (fallback && !node.contains(key)) return *fallback;
    const json& value = Member(node, key, where);
    if (!value.is_number()) Fail(where + ": " + Quoted(key) + " is not a number");
    // The parser refuses numbers beyond double range, so every number here is finite.
    return value.get<double>();
}

int Integer(const json& node, const char* key, const std::string& where) {
    const json& value = Member(node, key, where);
    // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, so each
    // kind is compared in its own type before it is narrowed to int. 3000000000 is refused instead
    // of wrapping, and 16.0 is refused because it is stored as a floating-point number.
    const bool fits = (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT_MAX) ||
                      (value.is_number_integer() && !value.is_number_unsigned() &&
                       value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX);
    if (!fits) Fail(where + ": " + Quoted(key) + " is not a whole number in range");
    return value.get<int>();
}

std::string Text(const json& node, const char* key, const std::string& where,
                 std::optional<std::string> fallback = {}) {
    // As in Number, only an absent key gets the fallback; an empty string in the file is returned
    // as it is.
    if (fallback && !node.contains(key)) return *fallback;
    const json& value = Member(node, key, where);
    if (!value.is_string()) Fail(where + ": " + Quoted(key) + " is not a string");
    return value.get<std::string>();
}

// An absent key reads as false, but a present one must be a real boolean: 0, 1 or "true" in quotes
// fail.
bool Flag(const json& node, const char* key, const std::string& where) {
    if (!node.contains(key)) return false;
    if (!node[key].is_boolean()) Fail(where + ": " + Quoted(key) + " is not true or false");
    return node[key].get<bool>();
}

const json& Array(const json& node, const char* key, const std::string& where) {
    const json& value = Member(node, key, where);
    if (!value.is_array()) Fail(where + ": " + Quoted(key) + " is not an array");
    return value;
}

// Array elements can be of any JSON type, so each is tested before its members are read; otherwise
// a stray number would be reported as an object with a missing key.
void RequireObject(const json& node, const std::string& what) {
    if (!node.is_object()) Fail(what + " is not a JSON object");
}

// Built from kTags, so the messages stay in step with what ReadTag accepts.
std::string AllowedTags() {
    std::string list;
    for (std::string_view tag : kTags) list += (list.empty() ? "" : ", ") + std::string(tag);
    return list;
}

// Stream output drops trailing zeros: 16.0 prints as "16", where std::to_string would give
// "16.000000".
std::string Format(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Expects pixels of the whole map, with the layer offsets and the object's position already added.
// With the tolerance, x may run from -0.01 to 3200.01.
void RequireInside(double px, double py, const std::string& where) {
    const bool inside = px >= -kEdgeTolerancePx && py >= -kEdgeTolerancePx && px <= kMapWidthPx + kEdgeTolerancePx &&
                        py <= kMapHeightPx + kEdgeTolerancePx;
    if (!inside) Fail(where + ": lies outside the map (at " + Format(px) + ", " + Format(py) + " px)");
}

// Tiled pixels (y down, origin top-left) to section-local world units (y up).
platform::Vec2 ToLocal(double px, double py) {
    // Pixel (1760, 1024) becomes (0, 0), and the map's top-left corner (0, 0) becomes (-110, 64).
    return {static_cast<float>(px / kSectionTilePx - kSectionOriginX),
            static_cast<float>((kMapHeightPx - py) / kSectionTilePx)};
}

// Pixel shift of a layer, summed with those of the groups around it.
struct Offset {
    double x = 0, y = 0;
};

// Good for one map: the ids, the object count and the spawner seen so far build up during the walk
// and are not reset, and Read moves the map out at the end.
class MapReader {
public:
    SectionMap Read(const json& root) {
        RequireObject(root, "the file");
        // The grid comes first because RequireInside and ToLocal take the map size for granted.
        // The content check comes last because it needs every layer to have been read.
        CheckGrid(root);
        ReadLayers(Array(root, "layers", "map"), {}, 0);
        CheckContent();
        // A member is not moved implicitly on return; without the explicit move the whole map
        // would be copied.
        return std::move(map_);
    }

private:
    static void CheckGrid(const json& root) {
        if (Text(root, "orientation", "map") != "orthogonal") Fail("map: only orthogonal maps are supported");
        if (Flag(root, "infinite", "map")) Fail("map: infinite maps are not supported");
        const int width = Integer(root, "width", "map");
        const int height = Integer(root, "height", "map");
        const int tileWidth = Integer(root, "tilewidth", "map");
        const int tileHeight = Integer(root, "tileheight", "map");
        // Tile counts and tile size must each match: 100 x 32 tiles of 32 px cover the same pixels
        // and still fail.
        if (width != kSectionWidthTiles || height != kSectionHeightTiles || tileWidth != kSectionTilePx ||
            tileHeight != kSectionTilePx) {
            Fail("map: must be " + std::to_string(kSectionWidthTiles) + " x " + std::to_string(kSectionHeightTiles) +
                 " tiles of " + std::to_string(kSectionTilePx) + " px (found " + std::to_string(width) + " x " +
                 std::to_string(height) + " tiles of " + std::to_string(tileWidth) + " x " +
                 std::to_string(tileHeight) + " px)");
        }
    }

    void ReadLayers(const json& layers, Offset parent, int depth) {
        // The top level has depth 0, so layers inside 16 nested groups are read and a 17th level
        // fails.
        if (depth > kMaxGroupDepth) {
            Fail("map: layer groups are nested more than " + std::to_string(kMaxGroupDepth) + " deep");
        }
        for (const json& layer : layers) {
            RequireObject(layer, "a layer");
            const std::string name = Text(layer, "name", "layer", "");
            const std::string where = "layer " + Quoted(name);
            const std::string type = Text(layer, "type", where);
            // Offsets add up on the way down: a layer at 16 px inside a group at 32 px shifts its
            // objects by 48 px.
            const Offset offset{parent.x + Number(layer, "offsetx", where, 0.0),
                                parent.y + Number(layer, "offsety", where, 0.0)};
            if (type == "group") {
                ReadLayers(Array(layer, "layers", where), offset, depth + 1);
            } else if (type == "objectgroup") {
                // Other layer types, such as tile and image layers, are passed over without a
                // fault. ReadObject gets the name of the object's own layer, so a points layer is
                // recognised inside any group, but a group's name has no effect.
                for (const json& object : Array(layer, "objects", where)) ReadObject(object, name, offset);
            }
        }
    }

    void ReadObject(const json& object, const std::string& layerName, Offset offset) {
        RequireObject(object, "an object in layer " + Quoted(layerName));
        // Counts over all layers, points included: the 1000th object passes and the next one
        // fails.
        if (++objects_ > kMaxObjects) Fail("map: has more than " + std::to_string(kMaxObjects) + " objects");
        const int id = Integer(object, "id", "an object in layer " + Quoted(layerName));
        // The id is read before the name so that a bad name can already be reported by id.
        const std::string name = Text(object, "name", "object " + std::to_string(id), "");
        const std::string where = "object " + std::to_string(id) + (name.empty() ? "" : " " + Quoted(name));
        // Ids must differ across the whole map, not just within one layer.
        if (!ids_.insert(id).second) Fail(where + ": id " + std::to_string(id) + " is used twice");

        const double x = Number(object, "x", where) + offset.x;
        const double y = Number(object, "y", where) + offset.y;
        // Anything but exactly 0 fails, even 360, since boxes and polygons are read without
        // applying a rotation.
        if (const double rotation = Number(object, "rotation", where, 0.0); rotation != 0) {
            Fail(where + ": is rotated by " + Format(rotation) + " degrees; rotated objects are not supported");
        }
        for (const auto& [key, kind] : kUnsupported) {
            // Tiled marks an ellipse with a boolean, so an explicit false counts as absent. The
            // other members hold text, a number or a list, and their presence alone is a fault.
            if (object.contains(key) && object[key] != false) {
                Fail(where + ": is " + kind + "; use a rectangle, polygon or point");
            }
        }

        // The layer's exact name, case included, decides whether an object must be a point. These
        // layers take nothing else, and points are refused in all others.
        const bool coinLayer = layerName == "CoinPoints";
        const bool droneLayer = layerName == "DronePoints";
        if (Flag(object, "point", where)) {
            if (!coinLayer && !droneLayer) {
                Fail(where + ": points belong in the \"CoinPoints\" or \"DronePoints\" layer");
            }
            RequireInside(x, y, where);
            auto& points = coinLayer ? map_.coinPoints : map_.dronePoints;
            // Tested before the push, so 200 points fit and the next fails. Layers of the same
            // name fill one list and share this limit.
            if (points.size() == kMaxPlacementPoints) {
                Fail(where + ": layer " + Quoted(layerName) + " holds more than " +
                     std::to_string(kMaxPlacementPoints) + " points");
            }
            points.push_back(ToLocal(x, y));
            return;
        }
        if (coinLayer || droneLayer) Fail(where + ": layer " + Quoted(layerName) + " holds points only");

        SectionShape shape;
        shape.id = id;
        shape.name = name;
        shape.tag = ReadTag(object, where);
        // The polygon test comes before width and height are read, as a polygon's extent comes
        // from its vertices alone.
        if (object.contains("polygon")) {
            ReadPolygon(Array(object, "polygon", where), x, y, where, shape);
        } else {
            const double width = Number(object, "width", where);
            const double height = Number(object, "height", where);
            if (width <= 0 || height <= 0) Fail(where + ": width and height must be greater than zero");
            // Zero and negative sizes got their own message above; this catches boxes that are
            // merely too small. It holds for triggers as well as solids.
            if (width < kMinFeaturePx || height < kMinFeaturePx) {
                Fail(where + ": is " + Format(width) + " x " + Format(height) + " px; a solid needs at least " +
                     Format(kMinFeaturePx) + " px each way");
            }
            // With no rotation, two opposite corners inside the map mean the whole box is inside.
            RequireInside(x, y, where);
            RequireInside(x + width, y + height, where);
            shape.kind = ShapeKind::Box;
            // Tiled places a box by its top-left corner, the map data by its centre: a box of 32 x
            // 16 px at (1760, 1008) gets centre (1, 0.5) and size 2 x 1.
            shape.center = ToLocal(x + width / 2, y + height / 2);
            shape.size = {static_cast<float>(width / kSectionTilePx), static_cast<float>(height / kSectionTilePx)};
        }
        // Has to run before the shape is moved into the list. A spawner stays in that list like
        // any other shape; this step adds the section number.
        if (shape.tag == "SectionSpawner") ReadSpawner(shape, where);
        map_.shapes.push_back(std::move(shape));
    }

    // Tiled 1.9 saves an object's class as "class"; older and newer versions as "type".
    static std::string ReadTag(const json& object, const std::string& where) {
        std::string tag = Text(object, "class", where, "");
        // An empty "class" counts as absent, so "type" still gets its turn.
        if (tag.empty()) tag = Text(object, "type", where, "");
        if (tag.empty()) Fail(where + ": has no class; give it one of " + AllowedTags());
        if (std::find(kTags.begin(), kTags.end(), tag) == kTags.end()) {
            Fail(where + ": unknown class " + Quoted(tag) + "; expected one of " + AllowedTags());
        }
        return tag;
    }

    static void ReadPolygon(const json& vertices, double x, double y, const std::string& where, SectionShape& shape) {
        if (vertices.size() < 3 || vertices.size() > kMaxPolygonVertices) {
            Fail(where + ": polygon has " + std::to_string(vertices.size()) + " vertices; 3 to " +
                 std::to_string(kMaxPolygonVertices) + " are allowed");
        }
        // The checks up to convexity run in double; the points are narrowed to float only once the
        // outline has passed.
        std::vector<std::array<double, 2>> points;
        for (const json& vertex : vertices) {
            RequireObject(vertex, where + ": a polygon vertex");
            const double vx = Number(vertex, "x", where + " vertex");
            const double vy = Number(vertex, "y", where + " vertex");
            RequireInside(x + vx, y + vy, where);
            // Vertices stay relative to the object's position, so they are scaled and flipped but
            // not shifted; `center` carries the shift. A vertex at (32, -16) px becomes (2, 1).
            points.push_back({vx / kSectionTilePx, -vy / kSectionTilePx});
        }
        // Shoelace sum, twice the signed area, positive for a counter-clockwise outline: (0, 0),
        // (1, 0), (0, 1) gives 1. A negative sum reverses the order, so both drawing directions
        // are accepted and the convexity test gets the order it expects.
        double area = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            area += a[0] * b[1] - b[0] * a[1];
        }
        if (area < 0) std::reverse(points.begin(), points.end());
        if (!IsStrictlyConvex(points)) {
            Fail(where + ": polygon must be convex (no dents, crossings or repeated points)");
        }
        shape.kind = ShapeKind::Polygon;
        shape.center = ToLocal(x, y);
        for (const auto& p : points) shape.points.push_back({static_cast<float>(p[0]), static_cast<float>(p[1])});
        // Runs on the stored float points, so the verdict includes the rounding. Strict convexity
        // alone would let a sliver through. A fault other than TooThin is reported as corners too
        // close together.
        if (const auto fault = platform::ConvexShapeFault(shape.points)) {
            Fail(where + (*fault == platform::ShapeFault::TooThin ? ": polygon is thinner than " : ": polygon has corners closer than ") +
                 Format(kMinFeaturePx) + " px; the physics engine cannot make a solid of it");
        }
    }

    // Counter-clockwise input: every corner turns left and the outline goes round exactly once.
    static bool IsStrictlyConvex(const std::vector<std::array<double, 2>>& points) {
        // Left turns alone do not prove convexity: a five-pointed star drawn in one stroke turns
        // left at each tip but goes round twice, for a sum of 4 pi. A convex outline sums to 2 pi.
        double turning = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            const auto& c = points[(i + 2) % points.size()];
            const double ex = b[0] - a[0], ey = b[1] - a[1];
            const double fx = c[0] - b[0], fy = c[1] - b[1];
            const double cross = ex * fy - ey * fx;
            // Zero means a straight corner or a repeated point, so an extra vertex in the middle
            // of an edge is refused too.
            if (cross <= 0) return false;
            // Cross and dot product of the two edges give the turn at `b` as an angle, here
            // between 0 and pi.
            turning += std::atan2(cross, ex * fx + ey * fy);
        }
        return std::abs(turning - 2 * std::numbers::pi) < 1e-6;
    }

    void ReadSpawner(const SectionShape& shape, const std::string& where) {
        // The first spawner's description doubles as the sign that one was seen, and lets the
        // message name both objects.
        if (spawnerWhere_) Fail(where + ": a second \"SectionSpawner\" (the first is " + *spawnerWhere_ + ")");
        spawnerWhere_ = where;
        const std::optional<int> number = SectionNumberOf(shape.name);
        if (!number) {
            Fail(where +
                 ": a \"SectionSpawner\" must be named a word, \"_\" and the section number, like \"spawner_3\"");
        }
        map_.sectionNumber = *number;
    }

    // These rules concern the map as a whole, so no single object can settle them during the walk.
    // A missing points layer leaves its list empty and fails here just like one with too few
    // points.
    void CheckContent() const {
        if (!spawnerWhere_) Fail("map: has no \"SectionSpawner\" object");
        const bool solid = std::any_of(map_.shapes.begin(), map_.shapes.end(),
                                       [](const SectionShape& shape) { return !shape.IsTrigger(); });
        if (!solid) Fail("map: has no solid shape to run on");
        if (map_.coinPoints.size() < 2) Fail("map: needs at least 2 points in the \"CoinPoints\" layer");
        if (map_.dronePoints.size() < 2) Fail("map: needs at least 2 points in the \"DronePoints\" layer");
    }

    SectionMap map_;
    std::set<int> ids_;
    std::size_t objects_ = 0;
    std::optional<std::string> spawnerWhere_;
};

}  // namespace

// Map faults and JSON errors end up in `error`; other exceptions, such as running out of memory,
// pass on to the caller. On success `error` is left untouched.
std::optional<SectionMap> ParseSectionMap(std::string_view text, const std::string& path, std::string& error) {
    try {
        SectionMap map = MapReader().Read(json::parse(text));
        map.file = path;
        // Only the last extension and the folders go: "maps/03_glass_gallery.tmj" gives
        // "03_glass_gallery".
        map.name = std::filesystem::path(path).stem().string();
        return map;
    } catch (const MapFault& fault) {
        error = path + ": " + fault.text;
    } catch (const json::exception& bad) {
        error = path + ": not a valid JSON map (" + bad.what() + ")";
    }
    return std::nullopt;
}

std::optional<SectionMap> LoadSectionMap(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::ReadRegularFile(path, kMaxSectionMapBytes);
    } catch (const platform::FileReadError& e) {
        error = path + (e.kind() == platform::FileReadError::Kind::NotRegular ? ": " : ": cannot read the file: ") + e.what();
        return std::nullopt;
    }
    // The view borrows `bytes`, which stay alive until the call returns; the finished map holds
    // its own strings.
    return ParseSectionMap(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, error);
}

SectionLoadReport LoadSectionLibrary(const std::string& dir) {
    SectionLoadReport report;
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    // The error-code overloads report a missing or unreadable folder through `failure` instead of
    // throwing. Files found before a failure are still loaded.
    for (std::filesystem::directory_iterator it(dir, failure), end; !failure && it != end; it.increment(failure)) {
        std::error_code unreadable;  // an entry that cannot be inspected is skipped, not the rest of the folder
        // Only direct entries count, as subfolders are not entered, and the extension is compared
        // with its case.
        if (it->path().extension() == ".tmj" && it->is_regular_file(unreadable)) files.push_back(it->path());
    }
    if (failure) report.errors.push_back(dir + ": cannot read the section folder (" + failure.message() + ")");
    // Directory order is unspecified, so sorting makes the section order repeatable. Names compare
    // as text: "10_a" comes before "2_a".
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    for (const auto& file : files) {
        std::string error;
        if (auto map = LoadSectionMap(file.string(), error)) {
            report.sections.push_back(std::move(*map));
        } else {
            report.errors.push_back(std::move(error));
        }
    }
    // Logs a folder failure first, then the broken maps in file order.
    for (const std::string& error : report.errors) platform::Log::Error(error);
    return report;
}

}  // namespace world
