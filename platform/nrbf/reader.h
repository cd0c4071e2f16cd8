#pragma once
// Reads an [MS-NRBF] stream into its object graph.
//
// Accepted: the stream header, class records with and without member types, classes that
// reuse earlier metadata, library records, strings, arrays, primitives, member references,
// nulls and the end record. Refused with a FormatError: every other record (remoting calls
// among them), counts and lengths that the remaining bytes cannot hold, duplicate ids,
// metadata or library ids not read before, references that name no object of the stream,
// nesting deeper than kMaxDepth, and anything before or after the end record's place.
#include <cstdint>
#include <span>
#include <string>

#include "platform/nrbf/object_graph.h"

namespace platform::nrbf {

inline constexpr int kMaxDepth = 64;

[[nodiscard]] Graph ReadGraph(std::span<const std::uint8_t> bytes);

struct PartialGraph {
    Graph graph;
    std::string fault;  // empty when the whole stream was read
};

// As ReadGraph, but a stream damaged part-way gives what was read whole before the fault: the
// objects completed, and the array being read then with its elements completed. References are
// not checked, so they may name objects the graph does not hold.
[[nodiscard]] PartialGraph ReadGraphUpToDamage(std::span<const std::uint8_t> bytes);

}  // namespace platform::nrbf
