/*
 * Checks the reader against streams built record by record and against one stored file, and the
 * writer by reading its output back. Valid streams must give the exact entries in order, while
 * each malformed one must end in a FormatError whose text names the reason. RefusalOf turns that
 * outcome into a string, so the truncation and refusal tests can compare messages instead of
 * catching exceptions themselves. The hand-built streams depend on object ids and metadata ids
 * agreeing between records, so changing one id usually means changing the records that refer to
 * it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/nrbf/format_error.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/string_map.h"
#include "stream_builder.h"

namespace {

using namespace nrbf_test;
using platform::nrbf::FormatError;
using platform::nrbf::ReadStringMap;
using platform::nrbf::StringMap;

// Does not check that the file opened. A missing file gives no bytes, and the test that uses it
// then fails at its first read.
std::vector<std::uint8_t> TypicalFile() {
    std::ifstream in(std::string(SKYSWING_INTEROP_DIR) + "/nrbf/typical.sd", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the message of a FormatError, or "accepted" when the stream was read. Any other
// exception type passes through and fails the test, so a malformed stream may not surface as, say,
// a standard library error.
std::string RefusalOf(const std::vector<std::uint8_t>& bytes) {
    try {
        (void)ReadStringMap(bytes);
    } catch (const FormatError& e) {
        return e.what();
    }
    return "accepted";
}

// Another writer's layout: a library record, the dictionary as a class of that library, the
// entries in an object array, one string written once and then referenced, and a null value.
TEST(NrbfReader, AcceptsLibrariesStringReferencesAndNulls) {
    // The dictionary names objects 3 and 4 before they are written, so the reader has to resolve
    // references that point forward. The first pair, -5, carries the class layout and the later
    // pairs reuse it by that id.
    StreamBuilder b;
    b.Header()
        .Record(RecordType::BinaryLibrary).I32(2).Text("mscorlib")
        .Record(RecordType::ClassWithMembersAndTypes).I32(1).Text(kDictionary).I32(4)
        .Text("Version").Text("Comparer").Text("HashSize").Text("KeyValuePairs")
        .Type(BinaryType::Primitive).Type(BinaryType::Object).Type(BinaryType::Primitive).Type(BinaryType::ObjectArray)
        .Primitive(PrimitiveType::Int32).Primitive(PrimitiveType::Int32)
        .I32(2)  // library
        .I32(3).Ref(3).I32(3).Ref(4)
        .UntypedClass(3, "System.Collections.Generic.GenericEqualityComparer`1[[" + kString + "]]", {})
        .Record(RecordType::ArraySingleObject).I32(4).I32(3)
        .FirstPair(-5).String(6, "a").String(7, "same")
        .NextPair(-8, -5).String(9, "b").Ref(7)
        .NextPair(-10, -5).String(11, "c").Null()
        .End();
    // "b" gets its value from string 7, written with the first pair. The null value comes back as
    // empty text, so a reader of the map can't tell null from empty.
    EXPECT_EQ(ReadStringMap(b.Bytes()), (StringMap{{"a", "same"}, {"b", "same"}, {"c", ""}}));
}

TEST(NrbfReader, AcceptsClassRecordsWithoutMemberTypes) {
    auto b = UntypedDictionary(2);
    // Both pairs spell out their class record in full, without types, so neither depends on
    // earlier metadata. The second value refers back to string 5 and so reads "1520" as well.
    b.UntypedClass(-3, kPair, {"key", "value"}).String(4, "HighScore").String(5, "1520")
        .UntypedClass(-6, kPair, {"key", "value"}).String(7, "CoinCount").Ref(5)
        .End();
    EXPECT_EQ(ReadStringMap(b.Bytes()), (StringMap{{"HighScore", "1520"}, {"CoinCount", "1520"}}));
}

TEST(NrbfReader, RefusesEveryTruncationAndTrailingBytes) {
    const auto whole = TypicalFile();
    // The whole file has to be readable first, otherwise the refusals below would prove nothing
    // about truncation.
    ASSERT_EQ(ReadStringMap(whole).size(), 6u);
    // Runs from the empty stream up to one byte short of the whole, so a cut inside any record,
    // length or string is tried.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_NE(RefusalOf(prefix), "accepted") << "prefix of " << length << " bytes";
    }
    auto longer = whole;
    longer.push_back(0);
    EXPECT_EQ(RefusalOf(longer), "1 bytes follow the end record");
}

struct Refusal {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // Matched anywhere in the message, so the wording around it may change without breaking the
    // row.
    const char* expected;  // a part of the message
};

// Each stream breaks one rule, and all but the "no end record" row close properly, so that a
// missing end is not what gets them refused. The overlong string encodes its length in groups of 7
// bits: four bytes of FF give 28 set bits and 07 adds three more, 2147483647 in all. In the UTF-8
// row, C3 opens a two-byte character but 28 can't continue one.
std::vector<Refusal> Refusals() {
    auto pairs = [](StreamBuilder b) { return b; };
    return {
        {"remoting call record", StreamBuilder().Header().Record(RecordType(21)).I32(0).End().Bytes(),
         "unsupported record type 21"},
        {"string longer than the stream", StreamBuilder().Header().Record(RecordType::BinaryObjectString).I32(1)
             .U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End().Bytes(), "the stream ends early"},
        {"member count beyond the stream", StreamBuilder().Header().Record(RecordType::SystemClassWithMembers).I32(1)
             .Text(kDictionary).I32(0x7FFFFFFF).End().Bytes(), "exceeds the bytes that remain"},
        {"array length beyond the stream", StreamBuilder().Header().Record(RecordType::ArraySingleObject).I32(1)
             .I32(0x7FFFFFFF).End().Bytes(), "exceeds the bytes that remain"},
        {"reference to an object never written", pairs(UntypedDictionary(1)).FirstPair(-3).String(4, "k").Ref(99).End().Bytes(),
         "a reference to object 99"},
        {"metadata not read before", pairs(UntypedDictionary(1)).NextPair(-3, -7).String(4, "k").String(5, "v").End().Bytes(),
         "reuses metadata -7"},
        {"repeated object id", pairs(UntypedDictionary(1)).FirstPair(-3).String(4, "k").String(4, "v").End().Bytes(),
         "object id 4 appears twice"},
        {"text that is not UTF-8", pairs(UntypedDictionary(1)).FirstPair(-3).String(4, "\xC3\x28").String(5, "v").End().Bytes(),
         "is not UTF-8"},
        {"repeated key", pairs(UntypedDictionary(2)).FirstPair(-3).String(4, "k").String(5, "v")
             .NextPair(-6, -3).String(7, "k").String(8, "w").End().Bytes(), "the key \"k\" appears twice"},
        {"null key", pairs(UntypedDictionary(1)).FirstPair(-3).Null().String(5, "v").End().Bytes(), "key is null"},
        {"null entry", pairs(UntypedDictionary(1)).Null().End().Bytes(), "a map entry is not of the expected kind"},
        {"no end record", pairs(UntypedDictionary(1)).FirstPair(-3).String(4, "k").String(5, "v").Bytes(),
         "the stream ends early"},
        {"root not in the stream", StreamBuilder().Header(5).String(1, "x").End().Bytes(), "the root object 5"},
        {"root of another class", StreamBuilder().Header().UntypedClass(1, "System.Collections.Hashtable", {}).End().Bytes(),
         "does not hold a map of text to text"},
        {"map of text to numbers",
         StreamBuilder().Header().UntypedClass(1, "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32, mscorlib]]", {})
             .End().Bytes(), "does not hold a map of text to text"},
        {"unknown format version", StreamBuilder().Record(RecordType::SerializedStreamHeader).I32(1).I32(-1).I32(2).I32(0).End().Bytes(),
         "unsupported format version 2.0"},
        {"reference outside any object", StreamBuilder().Header().Ref(1).End().Bytes(), "a reference outside any object"},
    };
}

TEST(NrbfReader, RefusesMalformedStreamsWithAClearReason) {
    for (const auto& refusal : Refusals()) {
        const std::string message = RefusalOf(refusal.bytes);
        // "accepted" contains none of the expected parts, so a stream that is wrongly read fails
        // here too.
        EXPECT_NE(message.find(refusal.expected), std::string::npos) << refusal.name << ": " << message;
    }
}

// Objects nested inline, each the only member of the one around it.
std::vector<std::uint8_t> NestedObjects(int depth) {
    StreamBuilder b;
    b.Header();
    // Each box is written where the previous one expects its member, so nothing closes until the
    // final null fills the innermost. Depth 2 gives box 1 holding box 2 holding null.
    for (int k = 1; k <= depth; ++k) b.UntypedClass(k, "Box", {"inner"});
    return b.Null().End().Bytes();
}

TEST(NrbfReader, BoundsNesting) {
    // Reads the bare graph, since ReadStringMap would refuse the root for its class whatever the
    // depth. One below the limit must pass and one above must fail; the exact limit is not pinned
    // down.
    EXPECT_NO_THROW((void)platform::nrbf::ReadGraph(NestedObjects(platform::nrbf::kMaxDepth - 1)));
    EXPECT_THROW((void)platform::nrbf::ReadGraph(NestedObjects(platform::nrbf::kMaxDepth + 1)), FormatError);
}

TEST(NrbfWriter, RoundTripsMapsOfEverySize) {
    for (const int size : {0, 1, 3, 4, 18, 40}) {
        StringMap map;
        // Odd entries have an empty value and even ones hold characters of several bytes, so
        // "key1" maps to empty text and "key2" to "välue ✓ 2". A length counted in characters
        // instead of bytes would break the round trip.
        for (int k = 0; k < size; ++k) map.emplace_back("key" + std::to_string(k), k % 2 ? "" : "välue ✓ " + std::to_string(k));
        EXPECT_EQ(ReadStringMap(platform::nrbf::WriteStringMap(map)), map) << size << " entries";
    }
}

// The reader refuses both bad UTF-8 and repeated keys, so the writer has to throw rather than
// produce a file that could not be loaded again. The byte FF never occurs in UTF-8.
TEST(NrbfWriter, RefusesWhatNoReaderCouldTakeBack) {
    EXPECT_THROW((void)platform::nrbf::WriteStringMap({{"k", "\xFF"}}), FormatError);
    EXPECT_THROW((void)platform::nrbf::WriteStringMap({{"k", "a"}, {"k", "b"}}), FormatError);
}

}  // namespace
