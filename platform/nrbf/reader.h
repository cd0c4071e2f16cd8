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

#include "platform/nrbf/object_graph.h"

namespace platform::nrbf {

inline constexpr int kMaxDepth = 64;

[[nodiscard]] Graph ReadGraph(std::span<const std::uint8_t> bytes);

}  // namespace platform::nrbf
