// libFuzzer target for the [MS-NRBF] codec: any input is either refused with a FormatError or
// read to a map that the writer turns back into the same map.
//
// skyengine is built without fuzzing instrumentation, so the codec's sources are compiled into
// this target directly; the linker then takes none of them from the library.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/nrbf/byte_cursor.cpp"
#include "platform/nrbf/byte_writer.cpp"
#include "platform/nrbf/object_graph.cpp"
#include "platform/nrbf/reader.cpp"
#include "platform/nrbf/string_map.cpp"
#include "platform/nrbf/type_names.cpp"
#include "platform/nrbf/utf8.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::nrbf;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        (void)ReadGraph(bytes);
    } catch (const FormatError&) {
    }
    StringMap map;
    try {
        map = ReadStringMap(bytes);
    } catch (const FormatError&) {
        return 0;
    }
    if (ReadStringMap(WriteStringMap(map)) != map) std::abort();
    return 0;
}
