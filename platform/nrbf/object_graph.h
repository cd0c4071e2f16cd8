#pragma once
// The objects of one [MS-NRBF] stream, as read, before any meaning is given to them.
// Nothing here names or loads a type: class names are kept as text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::nrbf {

// A primitive value in the widest form of its kind; Char, Decimal and String keep their text,
// DateTime and TimeSpan their raw 64-bit ticks.
using Primitive = std::variant<bool, std::int64_t, std::uint64_t, double, std::string>;

struct Null {
    bool operator==(const Null&) const = default;
};
// An object of the stream by its id. Objects written inline are stored in the graph too and
// referred to in the same way.
struct Reference {
    std::int32_t id = 0;
    bool operator==(const Reference&) const = default;
};
using Value = std::variant<Null, Primitive, Reference>;

struct ClassInfo {
    std::string name;
    std::int32_t libraryId = 0;  // 0 for the system library
    std::vector<std::string> memberNames;
};

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> members;  // in the order of info->memberNames

    // The member of that name, or nullptr.
    [[nodiscard]] const Value* Member(const std::string& name) const;
};

struct StringObject {
    std::string text;
};

// Every array flattened to its elements in stream order; its shape is not needed here.
struct ArrayObject {
    std::vector<Value> elements;
};

using Object = std::variant<StringObject, ClassObject, ArrayObject>;

struct Graph {
    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, Object> objects;
    std::unordered_map<std::int32_t, std::string> libraries;
};

}  // namespace platform::nrbf
