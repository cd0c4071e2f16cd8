#pragma once
// Hand-made [MS-NRBF] streams for the reader's tests: the records other standard writers emit,
// and broken ones.
#include <string>
#include <vector>

#include "platform/nrbf/byte_writer.h"
#include "platform/nrbf/record_types.h"

namespace nrbf_test {

using platform::nrbf::BinaryType;
using platform::nrbf::PrimitiveType;
using platform::nrbf::RecordType;

inline const std::string kString = "System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline const std::string kDictionary = "System.Collections.Generic.Dictionary`2[[" + kString + "],[" + kString + "]]";
inline const std::string kPair = "System.Collections.Generic.KeyValuePair`2[[" + kString + "],[" + kString + "]]";

class StreamBuilder {
public:
    StreamBuilder& Header(std::int32_t rootId = 1) {
        Record(RecordType::SerializedStreamHeader);
        for (std::int32_t v : {rootId, -1, 1, 0}) out_.I32(v);
        return *this;
    }
    StreamBuilder& Record(RecordType type) { return U8(static_cast<std::uint8_t>(type)); }
    StreamBuilder& Type(BinaryType type) { return U8(static_cast<std::uint8_t>(type)); }
    StreamBuilder& Primitive(PrimitiveType type) { return U8(static_cast<std::uint8_t>(type)); }
    StreamBuilder& U8(std::uint8_t v) { out_.U8(v); return *this; }
    StreamBuilder& I32(std::int32_t v) { out_.I32(v); return *this; }
    StreamBuilder& Text(const std::string& s) { out_.LengthPrefixedString(s); return *this; }
    StreamBuilder& String(std::int32_t id, const std::string& s) { return Record(RecordType::BinaryObjectString).I32(id).Text(s); }
    StreamBuilder& Ref(std::int32_t id) { return Record(RecordType::MemberReference).I32(id); }
    StreamBuilder& Null() { return Record(RecordType::ObjectNull); }
    // A class record without member types: name, then the member names.
    StreamBuilder& UntypedClass(std::int32_t id, const std::string& name, const std::vector<std::string>& members) {
        Record(RecordType::SystemClassWithMembers).I32(id).Text(name).I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) Text(m);
        return *this;
    }
    // The first entry of a map, with its metadata: members key and value, both typed String.
    StreamBuilder& FirstPair(std::int32_t id) {
        return Record(RecordType::SystemClassWithMembersAndTypes).I32(id).Text(kPair).I32(2).Text("key").Text("value")
            .Type(BinaryType::String).Type(BinaryType::String);
    }
    StreamBuilder& NextPair(std::int32_t id, std::int32_t metadataId) { return Record(RecordType::ClassWithId).I32(id).I32(metadataId); }
    StreamBuilder& End() { return Record(RecordType::MessageEnd); }

    [[nodiscard]] std::vector<std::uint8_t> Bytes() { return out_.Take(); }

private:
    platform::nrbf::ByteWriter out_;
};

// A map's dictionary record written without member types, its entries in an object array
// with id 2; the caller writes the elements and the end.
inline StreamBuilder UntypedDictionary(std::int32_t entries) {
    StreamBuilder b;
    b.Header().UntypedClass(1, kDictionary, {"Version", "Comparer", "HashSize", "KeyValuePairs"})
        .Record(RecordType::MemberPrimitiveTyped).Primitive(PrimitiveType::Int32).I32(entries)
        .Null()
        .Record(RecordType::MemberPrimitiveTyped).Primitive(PrimitiveType::Int32).I32(3)
        .Ref(2)
        .Record(RecordType::ArraySingleObject).I32(2).I32(entries);
    return b;
}

}  // namespace nrbf_test
