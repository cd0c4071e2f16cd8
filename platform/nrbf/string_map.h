#pragma once
// A text-to-text map in the class and member layout that the .NET runtime's
// Dictionary<string, string> serialises to, so that the streams interoperate with other
// [MS-NRBF] readers and writers.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform::nrbf {

// Entries in enumeration order, keys unique.
using StringMap = std::vector<std::pair<std::string, std::string>>;

// Throws FormatError for anything but a well-formed stream holding one such map. A null value
// reads as the empty text: the map has no other way to hold "no text" under a key, and the key
// stays present.
[[nodiscard]] StringMap ReadStringMap(std::span<const std::uint8_t> bytes);

struct RecoveredMap {
    StringMap entries;
    std::string fault;  // why the stream is not whole; empty when it is
};

// For a damaged stream: when its header and the map's records are intact up to the damage, the
// complete entries before it, in order, and the fault. Never an entry whose records were not
// read whole. A whole stream reads as ReadStringMap does (and throws as it does).
[[nodiscard]] RecoveredMap RecoverStringMap(std::span<const std::uint8_t> bytes);

// The bytes that the .NET runtime writes for a Dictionary<string, string> filled by adding
// `map`'s entries in order. Throws FormatError for text that is not UTF-8 or a repeated key,
// which no reader could take back.
[[nodiscard]] std::vector<std::uint8_t> WriteStringMap(const StringMap& map);

}  // namespace platform::nrbf
