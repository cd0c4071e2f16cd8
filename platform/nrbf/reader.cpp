/*
 * Decodes a binary object stream in one forward pass into a graph keyed by object id. Run checks
 * the header, then hands each top-level record to ReadRecord, which recurses through ReadMembers
 * and ReadArray for whatever is nested. A finished class, string or array goes through Store and
 * its parent keeps just a Reference to the id, so cycles and forward references need no special
 * handling. Class layouts stay in metadata_ for later records that name them by id. Faults in the
 * stream surface as FormatError, which ReadGraphUpToDamage turns into a partial result.
 */
#include "platform/nrbf/reader.h"

#include <bit>
#include <optional>

#include "platform/nrbf/byte_cursor.h"
#include "platform/nrbf/format_error.h"
#include "platform/nrbf/record_types.h"
#include "platform/nrbf/utf8.h"

namespace platform::nrbf {
namespace {

// How one member or array element is encoded. Primitives of a declared type stand in the stream
// bare, without a record type byte, so this decides between ReadPrimitive and ReadRecord.
struct MemberType {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // for BinaryType::Primitive only
};

// The layout ReadMembers needs to decode an instance. Objects that reuse a class record share its
// ClassInfo. When `types` is present it has one entry per member name, in the same order.
struct Metadata {
    std::shared_ptr<const ClassInfo> info;
    std::optional<std::vector<MemberType>> types;  // absent for records written without member types
};

// Where a record stands decides which records may stand there.
enum class Place { TopLevel, Member, Element };

// The fewest bytes one value can take. Decimal counts as 1 because it is text with a length
// prefix, Char because it takes one to four bytes. For the fixed-width types this is the exact
// width, and ReadPrimitive relies on that for the unsigned ones.
std::size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 1;
    }
}

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, bool keepPartialArray) : in_(bytes), keepPartialArray_(keepPartialArray) {}

    Graph& graph() { return graph_; }

    // The graph is moved out as the very last step. A failure before that leaves in graph_ what
    // was stored so far, and ReadGraphUpToDamage then takes it through graph().
    Graph Run() {
        if (in_.U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            throw FormatError("the stream does not start with a stream header");
        graph_.rootId = in_.I32();
        in_.I32();  // header id: used by remoting only
        const std::int32_t major = in_.I32();
        const std::int32_t minor = in_.I32();
        if (major != 1 || minor != 0)
            throw FormatError("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        while (in_.PeekU8() != static_cast<std::uint8_t>(RecordType::MessageEnd)) ReadRecord(Place::TopLevel);
        in_.U8();
        if (in_.Remaining() != 0)
            throw FormatError(std::to_string(in_.Remaining()) + " bytes follow the end record");
        // This has to wait for the end record, since a member may name an object whose record
        // comes later.
        CheckReferences();
        return std::move(graph_);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw FormatError(what + " (offset " + std::to_string(in_.Position()) + ")");
    }

    // Counts nested ReadRecord calls to bound the recursion, and with it the stack: with a limit
    // of 64, the 65th open call fails.
    struct DepthGuard {
        explicit DepthGuard(Reader& r) : reader(r) {
            if (++reader.depth_ > kMaxDepth) reader.Fail("objects nested deeper than " + std::to_string(kMaxDepth));
        }
        ~DepthGuard() { --reader.depth_; }
        Reader& reader;
    };

    // Reads one record and everything nested in it. Objects with an id come back as a Reference to
    // what Store kept; primitives, nulls and references are returned as they are. The loop exists
    // for library records: they yield no value, so reading goes on to the record that follows, in
    // the same place.
    Value ReadRecord(Place place) {
        DepthGuard guard(*this);
        for (;;) {
            const auto type = static_cast<RecordType>(in_.U8());
            switch (type) {
                case RecordType::BinaryLibrary: ReadLibrary(); continue;
                case RecordType::ClassWithId: {
                    const std::int32_t id = in_.I32();
                    const std::int32_t metadataId = in_.I32();
                    const auto found = metadata_.find(metadataId);
                    if (found == metadata_.end())
                        Fail("class record " + std::to_string(id) + " reuses metadata " + std::to_string(metadataId) +
                             ", which was not read before");
                    // ReadMembers may add to metadata_ while it holds this reference. That works
                    // because an unordered_map keeps references to its elements valid when it
                    // rehashes.
                    return ReadMembers(id, found->second);
                }
                case RecordType::SystemClassWithMembers: return ReadClass(false, false);
                case RecordType::ClassWithMembers: return ReadClass(false, true);
                case RecordType::SystemClassWithMembersAndTypes: return ReadClass(true, false);
                case RecordType::ClassWithMembersAndTypes: return ReadClass(true, true);
                case RecordType::BinaryObjectString: {
                    const std::int32_t id = in_.I32();
                    return Store(id, StringObject{in_.LengthPrefixedString()});
                }
                case RecordType::BinaryArray: return ReadBinaryArray();
                case RecordType::ArraySinglePrimitive: {
                    const std::int32_t id = in_.I32();
                    const std::int32_t length = in_.I32();
                    const PrimitiveType element = ReadPrimitiveType();
                    return ReadArray(id, length, element);
                }
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString: {
                    const std::int32_t id = in_.I32();
                    const std::int32_t length = in_.I32();
                    return ReadArray(id, length, std::nullopt);
                }
                case RecordType::MemberPrimitiveTyped:
                    RequireValuePlace(place, "a primitive");
                    return ReadPrimitive(ReadPrimitiveType());
                case RecordType::MemberReference: {
                    RequireValuePlace(place, "a reference");
                    const std::int32_t id = in_.I32();
                    if (id == 0) Fail("a reference to object 0");
                    return Reference{id};
                }
                case RecordType::ObjectNull: RequireValuePlace(place, "a null"); return Null{};
                // A run fills several elements while this method returns one value, so
                // ReadElements takes runs itself before calling here.
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: Fail("a run of nulls outside an array");
                case RecordType::MessageEnd: Fail("the end record inside an object");
                case RecordType::SerializedStreamHeader: Fail("a second stream header");
                default: Fail("unsupported record type " + std::to_string(static_cast<int>(type)));
            }
        }
    }

    // Run discards the value of a top-level record and keeps just what Store put into the graph,
    // so a bare value there would vanish unnoticed. Member and Element are treated alike.
    void RequireValuePlace(Place place, const std::string& what) const {
        if (place == Place::TopLevel) Fail(what + " outside any object");
    }

    void ReadLibrary() {
        const std::int32_t id = in_.I32();
        std::string name = in_.LengthPrefixedString();
        if (id == 0 || !graph_.libraries.emplace(id, std::move(name)).second)
            Fail("library id " + std::to_string(id) + " is invalid or repeated");
    }

    std::int32_t ReadKnownLibraryId() {
        const std::int32_t id = in_.I32();
        if (!graph_.libraries.contains(id)) Fail("library " + std::to_string(id) + " was not read before");
        return id;
    }

    Value ReadClass(bool withTypes, bool withLibrary) {
        const std::int32_t id = in_.I32();
        auto info = std::make_shared<ClassInfo>();
        info->name = in_.LengthPrefixedString();
        const std::int32_t count = in_.Count(1);
        info->memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t k = 0; k < count; ++k) info->memberNames.push_back(in_.LengthPrefixedString());
        Metadata meta;
        if (withTypes) meta.types = ReadMemberTypes(count);
        if (withLibrary) info->libraryId = ReadKnownLibraryId();
        meta.info = std::move(info);
        // The layout is registered before the members are read, so that an object nested in this
        // one can already reuse it by id, as the nodes of a linked list do.
        if (!metadata_.emplace(id, meta).second) Fail("object id " + std::to_string(id) + " appears twice");
        return ReadMembers(id, meta);
    }

    // All the kind tags come first, then the details of those kinds that have any, hence two
    // passes. For Primitive, SystemClass, Primitive the stream holds three tags, a primitive type,
    // a class name and another primitive type.
    std::vector<MemberType> ReadMemberTypes(std::int32_t count) {
        std::vector<MemberType> types(static_cast<std::size_t>(count));
        for (auto& t : types) t.kind = ReadBinaryType();
        for (auto& t : types) ReadAdditionalInfo(t);
        return types;
    }

    BinaryType ReadBinaryType() {
        const std::uint8_t raw = in_.U8();
        if (raw > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Fail("unknown member type " + std::to_string(raw));
        return static_cast<BinaryType>(raw);
    }

    // Declared class names are read to move the cursor past them and then dropped; what a member
    // really holds is decided by its own record.
    void ReadAdditionalInfo(MemberType& type) {
        switch (type.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: type.primitive = ReadPrimitiveType(); break;
            case BinaryType::SystemClass: in_.LengthPrefixedString(); break;
            case BinaryType::Class:
                in_.LengthPrefixedString();
                ReadKnownLibraryId();
                break;
            default: break;
        }
    }

    PrimitiveType ReadPrimitiveType() {
        const std::uint8_t raw = in_.U8();
        // Valid values run from 1 up to UInt64's, with 4 left out, so the cast below yields types
        // that ReadPrimitive has a case for.
        if (raw < 1 || raw == 4 || raw > static_cast<std::uint8_t>(PrimitiveType::UInt64))
            Fail("unknown primitive type " + std::to_string(raw));
        return static_cast<PrimitiveType>(raw);
    }

    // With types known, primitives are read bare; any other member, and every member of a record
    // without types, is a full record. The object is stored after its last member, so the graph
    // never holds a half-filled class object, and nested objects enter it before their parent.
    Value ReadMembers(std::int32_t id, const Metadata& meta) {
        ClassObject object{meta.info, {}};
        const std::size_t count = meta.info->memberNames.size();
        object.members.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            if (meta.types && (*meta.types)[k].kind == BinaryType::Primitive)
                object.members.push_back(ReadPrimitive((*meta.types)[k].primitive));
            else
                object.members.push_back(ReadRecord(Place::Member));
        }
        return Store(id, std::move(object));
    }

    // Arrays of every shape and rank become one flat list in stream order, without their
    // dimensions or lower bounds: a 2 by 3 array gives 6 elements.
    Value ReadBinaryArray() {
        const std::int32_t id = in_.I32();
        const std::uint8_t shape = in_.U8();
        if (shape > 5) Fail("unknown array shape " + std::to_string(shape));
        const bool withLowerBounds = shape >= 3;
        const std::int32_t rank = in_.Count(withLowerBounds ? 8 : 4);
        if (rank < 1) Fail("array of rank 0");
        std::uint64_t total = 1;
        for (std::int32_t k = 0; k < rank; ++k) {
            const std::int32_t length = in_.I32();
            if (length < 0) Fail("negative array length");
            total *= static_cast<std::uint64_t>(length);
            // Checking after each factor stops the product before it can grow out of hand. Lengths
            // 1000 and 1000 with 5000 bytes left pass the first round and fail the second, at
            // 1000000.
            if (total > in_.Remaining()) Fail("array larger than the bytes that remain");
        }
        if (withLowerBounds)
            for (std::int32_t k = 0; k < rank; ++k) in_.I32();
        MemberType element{ReadBinaryType()};
        ReadAdditionalInfo(element);
        const auto primitive = element.kind == BinaryType::Primitive ? std::optional(element.primitive) : std::nullopt;
        return ReadArray(id, static_cast<std::int32_t>(total), primitive);
    }

    // When the stream is damaged inside an array, the elements read whole before the fault are
    // kept under the array's id (the innermost array only), for a reader that salvages.
    Value ReadArray(std::int32_t id, std::int32_t length, std::optional<PrimitiveType> primitive) {
        std::vector<Value> elements;
        try {
            ReadElements(length, primitive, elements);
        } catch (const FormatError&) {
            // The exception passes the innermost array first, and keptPartial_ makes the outer
            // ones skip this step. `elements` is declared outside the try block so that it
            // survives until here. An id that is 0 or already stored is left alone.
            if (keepPartialArray_ && !keptPartial_ && id != 0 && !graph_.objects.contains(id)) {
                keptPartial_ = true;
                graph_.objects.emplace(id, ArrayObject{std::move(elements)});
            }
            throw;
        }
        return Store(id, ArrayObject{std::move(elements)});
    }

    // Arrays longer than the bytes that remain are refused even when runs of nulls could
    // cover them: no standard writer emits such an array for the maps this reader serves,
    // and the check keeps allocation proportional to the input.
    void ReadElements(std::int32_t length, std::optional<PrimitiveType> primitive, std::vector<Value>& elements) {
        const std::size_t minimum = primitive ? MinimumSize(*primitive) : 1;
        // Dividing avoids the overflow that length times size could bring, and the sign test has
        // to come before the cast. Ten Int32 values with 39 bytes left are refused, as 39 / 4 is
        // 9.
        if (length < 0 || static_cast<std::size_t>(length) > in_.Remaining() / minimum)
            Fail("array length " + std::to_string(length) + " exceeds the bytes that remain");
        const auto count = static_cast<std::size_t>(length);
        elements.reserve(count);
        while (elements.size() < count) {
            if (primitive) {
                elements.push_back(ReadPrimitive(*primitive));
                continue;
            }
            const auto next = static_cast<RecordType>(in_.PeekU8());
            if (next == RecordType::ObjectNullMultiple256 || next == RecordType::ObjectNullMultiple) {
                in_.U8();
                const std::int64_t run = next == RecordType::ObjectNullMultiple256 ? in_.U8() : in_.I32();
                // A run read through I32 may be negative, so it is compared with 1 before the
                // unsigned cast. With 5 elements declared and 2 read, a run of 3 fits and one of 4
                // fails.
                if (run < 1 || static_cast<std::uint64_t>(run) > count - elements.size())
                    Fail("a run of nulls that does not fit its array");
                elements.insert(elements.end(), static_cast<std::size_t>(run), Null{});
            } else {
                elements.push_back(ReadRecord(Place::Element));
            }
        }
    }

    // Maps the stream's types to a few: signed integers become int64, unsigned ones uint64, Single
    // widens to double, Decimal and Char stay text. TimeSpan and DateTime keep their raw 64 bits,
    // undecoded.
    Primitive ReadPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean: return in_.U8() != 0;
            case PrimitiveType::Byte: return static_cast<std::uint64_t>(in_.U8());
            // The step through int8_t extends the sign: byte 0xFF becomes -1, where a direct cast
            // would give 255.
            case PrimitiveType::SByte: return static_cast<std::int64_t>(static_cast<std::int8_t>(in_.U8()));
            case PrimitiveType::Int16:
                return static_cast<std::int64_t>(static_cast<std::int16_t>(in_.LittleEndian(2)));
            case PrimitiveType::UInt16:
            case PrimitiveType::UInt32:
            case PrimitiveType::UInt64: return in_.LittleEndian(MinimumSize(type));
            case PrimitiveType::Int32: return static_cast<std::int64_t>(in_.I32());
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: return static_cast<std::int64_t>(in_.LittleEndian(8));
            case PrimitiveType::Single:
                return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(in_.LittleEndian(4))));
            case PrimitiveType::Double: return std::bit_cast<double>(in_.LittleEndian(8));
            case PrimitiveType::Decimal: return in_.LengthPrefixedString();
            case PrimitiveType::Char: return ReadChar();
        }
        Fail("unknown primitive type");
    }

    // Takes the length from the lead byte, 2 for 0xC3 0xA9, then lets IsValidUtf8 judge the bytes.
    // The final 4 also covers lead bytes that start no sequence, such as 0x80, which that check
    // refuses.
    std::string ReadChar() {
        const std::uint8_t lead = in_.PeekU8();
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        const auto raw = in_.Bytes(length);
        std::string text(raw.begin(), raw.end());
        if (!IsValidUtf8(text)) Fail("a character that is not UTF-8");
        return text;
    }

    // Ids may be negative, as those of inline value types are, but not 0. A repeated id is an
    // error, so an object once stored is not overwritten.
    Value Store(std::int32_t id, Object object) {
        if (id == 0) Fail("an object with id 0");
        if (!graph_.objects.emplace(id, std::move(object)).second)
            Fail("object id " + std::to_string(id) + " appears twice");
        return Reference{id};
    }

    // Strings hold no references, so class members and array elements are the places to look.
    void CheckReferences() const {
        const auto check = [&](const std::vector<Value>& values) {
            for (const auto& v : values)
                if (const auto* ref = std::get_if<Reference>(&v); ref && !graph_.objects.contains(ref->id))
                    throw FormatError("a reference to object " + std::to_string(ref->id) +
                                      ", which the stream does not hold");
        };
        for (const auto& [id, object] : graph_.objects) {
            if (const auto* c = std::get_if<ClassObject>(&object)) check(c->members);
            if (const auto* a = std::get_if<ArrayObject>(&object)) check(a->elements);
        }
        if (!graph_.objects.contains(graph_.rootId))
            throw FormatError("the root object " + std::to_string(graph_.rootId) + " is not in the stream");
    }

    ByteCursor in_;
    Graph graph_;
    std::unordered_map<std::int32_t, Metadata> metadata_;
    int depth_ = 0;
    bool keepPartialArray_ = false;
    bool keptPartial_ = false;
};

}  // namespace

Graph ReadGraph(std::span<const std::uint8_t> bytes) { return Reader(bytes, false).Run(); }

// The reader lives outside the try block because the handler still needs its graph. FormatError
// alone becomes a result; other exceptions, such as a failed allocation, reach the caller.
PartialGraph ReadGraphUpToDamage(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes, true);
    try {
        return {reader.Run(), {}};
    } catch (const FormatError& fault) {
        return {std::move(reader.graph()), fault.what()};
    }
}

}  // namespace platform::nrbf
