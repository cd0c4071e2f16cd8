/*
 * Converts between a list of text pairs and the stream of a serialised .NET string dictionary.
 * Reading first builds the object graph; MapOf then follows ids from the root to the pair array
 * and on to each key and value string. Recovery takes the same walk over a partial graph and stops
 * at the first entry it cannot complete. Writing checks the whole map first, so a rejected map
 * produces no bytes, then emits the records in a fixed order.
 */
#include "platform/nrbf/string_map.h"

#include <array>
#include <unordered_set>

#include "platform/nrbf/byte_writer.h"
#include "platform/nrbf/format_error.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/record_types.h"
#include "platform/nrbf/type_names.h"
#include "platform/nrbf/utf8.h"

namespace platform::nrbf {
namespace {

// The type names below are built from this one at start-up. That works because objects in one
// source file are initialised in order of definition, so it must stay first.
const std::string kStringType = "System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kDictionaryType = "System.Collections.Generic.Dictionary`2[[" + kStringType + "],[" + kStringType + "]]";
const std::string kComparerType = "System.Collections.Generic.GenericEqualityComparer`1[[" + kStringType + "]]";
const std::string kPairType = "System.Collections.Generic.KeyValuePair`2[[" + kStringType + "],[" + kStringType + "]]";
const std::string kPairArrayType = kPairType + "[]";

// The bucket counts that the dictionary passes through as entries are added: it starts at 3 and,
// once full, grows to a prime at least twice its size. Past the last one listed, any prime is
// read back alike, since readers only size their buckets from it before adding the entries.
constexpr std::array<std::int32_t, 12> kBucketCounts = {3, 7, 17, 37, 89, 197, 431, 919, 1931, 4049, 8419, 17519};

// Trial division up to the square root; `<=` is what catches squares such as 9. The 64-bit type
// keeps d * d from overflowing.
bool IsPrime(std::int64_t n) {
    if (n < 2) return false;
    for (std::int64_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

// The smallest listed count that holds the entries: 3 entries give 3, and 4 give 7. Beyond the
// list it doubles and climbs to the next prime, so 17520 entries start that search at 35038.
// CheckWritable caps the size at 715827880, which keeps the result within 32 bits.
std::int32_t BucketCount(std::size_t entries) {
    if (entries == 0) return 0;
    for (const std::int32_t count : kBucketCounts)
        if (entries <= static_cast<std::size_t>(count)) return count;
    std::int64_t count = kBucketCounts.back();
    while (static_cast<std::size_t>(count) < entries) {
        count *= 2;
        while (!IsPrime(count)) ++count;
    }
    return static_cast<std::int32_t>(count);
}

void RecordHeader(ByteWriter& out, RecordType type) { out.U8(static_cast<std::uint8_t>(type)); }
void TypeTag(ByteWriter& out, BinaryType type) { out.U8(static_cast<std::uint8_t>(type)); }

void WriteString(ByteWriter& out, std::int32_t id, const std::string& text) {
    RecordHeader(out, RecordType::BinaryObjectString);
    out.I32(id);
    out.LengthPrefixedString(text);
}

void CheckWritable(const StringMap& map) {
    // Every record id, the entries' and their texts', must fit the format's 32-bit ids.
    if (map.size() > 0x7FFFFFFF / 3 - 2) throw FormatError("too many entries for one stream");
    // Holds views into `map`, not copies, so the map has to stay unchanged while the set is in
    // use.
    std::unordered_set<std::string_view> keys;
    for (const auto& [key, value] : map) {
        if (!IsValidUtf8(key) || !IsValidUtf8(value)) throw FormatError("the entry \"" + key + "\" holds text that is not UTF-8");
        if (!keys.insert(key).second) throw FormatError("the key \"" + key + "\" appears twice");
    }
}

// Follows a reference to an object of kind T. A value that is no reference, an id the graph lacks
// and an object of another kind all end in the same error. The result points into `graph`, which
// must outlive it.
template <typename T>
const T& ObjectAs(const Graph& graph, const Value& value, const std::string& what) {
    const auto* ref = std::get_if<Reference>(&value);
    const auto found = ref ? graph.objects.find(ref->id) : graph.objects.end();
    const T* object = found != graph.objects.end() ? std::get_if<T>(&found->second) : nullptr;
    if (!object) throw FormatError(what + " is not of the expected kind");
    return *object;
}

std::string TextOf(const Graph& graph, const ClassObject& entry, const std::string& member, bool nullAsEmpty) {
    const Value* value = entry.Member(member);
    if (!value) throw FormatError("a map entry has no " + member);
    // Tested before ObjectAs, which would report a null as the wrong kind.
    if (std::holds_alternative<Null>(*value)) {
        if (nullAsEmpty) return {};
        throw FormatError("a map entry's " + member + " is null");
    }
    return ObjectAs<StringObject>(graph, *value, "a map entry's " + member).text;
}

// SplitGenericName drops the assembly parts, so a dictionary whose names carry another assembly or
// version matches too.
bool IsStringDictionary(const std::string& className) {
    const GenericName name = SplitGenericName(className);
    return name.base == "System.Collections.Generic.Dictionary`2" &&
           name.arguments == std::vector<std::string>{"System.String", "System.String"};
}

// The map's entries in order. With `upToFault`, the entries stop quietly at the first that
// cannot be taken whole (its records were lost to damage); otherwise that throws.
StringMap MapOf(const Graph& graph, bool upToFault) {
    const auto root = graph.objects.find(graph.rootId);
    const auto* dictionary = root != graph.objects.end() ? std::get_if<ClassObject>(&root->second) : nullptr;
    if (!dictionary || !IsStringDictionary(dictionary->info->name))
        throw FormatError("the stream does not hold a map of text to text");
    const Value* pairs = dictionary->Member("KeyValuePairs");
    // WriteStringMap leaves this member out for an empty map, so its absence means no entries.
    if (!pairs || std::holds_alternative<Null>(*pairs)) return {};
    // Not covered by the try block below: without the array there is no entry to keep, so this
    // throws even with `upToFault`.
    const auto& array = ObjectAs<ArrayObject>(graph, *pairs, "the map's entries");
    StringMap map;
    map.reserve(array.elements.size());
    std::unordered_set<std::string> keys;
    for (const Value& element : array.elements) {
        try {
            // In a partial graph an element can be complete while a string it refers to was cut
            // off, so each one is checked in full.
            const auto& entry = ObjectAs<ClassObject>(graph, element, "a map entry");
            std::string key = TextOf(graph, entry, "key", false);
            std::string value = TextOf(graph, entry, "value", true);
            if (!keys.insert(key).second) throw FormatError("the key \"" + key + "\" appears twice");
            map.emplace_back(std::move(key), std::move(value));
        } catch (const FormatError&) {
            if (!upToFault) throw;
            // Stopping here, not skipping, keeps the result an unbroken prefix of the map.
            break;
        }
    }
    return map;
}

}  // namespace

StringMap ReadStringMap(std::span<const std::uint8_t> bytes) { return MapOf(ReadGraph(bytes), false); }

RecoveredMap RecoverStringMap(std::span<const std::uint8_t> bytes) {
    PartialGraph partial = ReadGraphUpToDamage(bytes);
    if (partial.fault.empty()) return {MapOf(partial.graph, false), {}};
    try {
        // Braces fix the order of evaluation from left to right, so MapOf runs before the fault is
        // moved. If it throws, the handler still finds the text intact.
        return {MapOf(partial.graph, true), std::move(partial.fault)};
    } catch (const FormatError&) {
        return {{}, std::move(partial.fault)};
    }
}

std::vector<std::uint8_t> WriteStringMap(const StringMap& map) {
    CheckWritable(map);
    const bool hasEntries = !map.empty();
    const auto count = static_cast<std::int32_t>(map.size());
    constexpr std::int32_t kDictionaryId = 1, kComparerId = 2, kPairsId = 3;
    ByteWriter out;

    RecordHeader(out, RecordType::SerializedStreamHeader);
    out.I32(kDictionaryId);  // root
    out.I32(-1);             // header id
    out.I32(1);              // format version 1.0
    out.I32(0);

    RecordHeader(out, RecordType::SystemClassWithMembersAndTypes);
    out.I32(kDictionaryId);
    out.LengthPrefixedString(kDictionaryType);
    // This count governs the names, type tags and values that follow; each group must agree with
    // it and keep the same member order.
    out.I32(hasEntries ? 4 : 3);
    for (const char* name : {"Version", "Comparer", "HashSize"}) out.LengthPrefixedString(name);
    if (hasEntries) out.LengthPrefixedString("KeyValuePairs");
    TypeTag(out, BinaryType::Primitive);
    TypeTag(out, BinaryType::SystemClass);
    TypeTag(out, BinaryType::Primitive);
    if (hasEntries) TypeTag(out, BinaryType::SystemClass);
    out.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    out.LengthPrefixedString(kComparerType);
    out.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    if (hasEntries) out.LengthPrefixedString(kPairArrayType);
    out.I32(count);  // the version: one per addition
    RecordHeader(out, RecordType::MemberReference);
    out.I32(kComparerId);
    out.I32(BucketCount(map.size()));
    if (hasEntries) {
        RecordHeader(out, RecordType::MemberReference);
        out.I32(kPairsId);
    }

    RecordHeader(out, RecordType::SystemClassWithMembersAndTypes);
    out.I32(kComparerId);
    out.LengthPrefixedString(kComparerType);
    // No members, so neither tags nor values follow.
    out.I32(0);

    if (hasEntries) {
        RecordHeader(out, RecordType::BinaryArray);
        out.I32(kPairsId);
        out.U8(0);  // single-dimensional
        out.I32(1);
        out.I32(count);
        TypeTag(out, BinaryType::SystemClass);
        out.LengthPrefixedString(kPairType);

        // The entries are value types: written inline, with negative ids, the first one carrying
        // the metadata that the others refer to.
        std::int32_t nextId = kPairsId + 1;
        const std::int32_t firstPairId = -nextId;
        for (const auto& [key, value] : map) {
            // Three ids go to each entry: the first takes -4, 5 and 6, the second -7, 8 and 9. The
            // minus applies to the value before the increment. At the largest size allowed the
            // last id is 2147483643, still within 32 bits.
            const std::int32_t pairId = -nextId++;
            if (pairId == firstPairId) {
                RecordHeader(out, RecordType::SystemClassWithMembersAndTypes);
                out.I32(pairId);
                out.LengthPrefixedString(kPairType);
                out.I32(2);
                out.LengthPrefixedString("key");
                out.LengthPrefixedString("value");
                TypeTag(out, BinaryType::String);
                TypeTag(out, BinaryType::String);
            } else {
                RecordHeader(out, RecordType::ClassWithId);
                out.I32(pairId);
                out.I32(firstPairId);
            }
            // The strings stand inline as the pair's two members, so their order has to match the
            // names: key, then value.
            WriteString(out, nextId++, key);
            WriteString(out, nextId++, value);
        }
    }
    RecordHeader(out, RecordType::MessageEnd);
    return out.Take();
}

}  // namespace platform::nrbf
