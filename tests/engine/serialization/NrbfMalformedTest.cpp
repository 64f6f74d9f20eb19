// Hostile and broken streams: each fixture must end in a clean error that says what is wrong,
// never a crash, a hang or an allocation sized from a claim in the stream.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfBytes.h"

namespace nrbf = engine::nrbf;
using nrbftest::BOOLEAN;
using nrbftest::Bytes;
using nrbftest::INT32;
using nrbftest::Object;
using nrbftest::Primitive;
using nrbftest::String;

namespace {

// Feeds damaged or oversized byte streams to nrbf::Read and checks that it returns no graph and
// explains why. The Cases table pairs a stream, built with the Bytes helper, with a part of the
// expected message, and the parameterised test runs once for each row. The tests after it cover
// what a short row cannot: lowered read limits, a very deep chain of objects, and an array that
// claims far more elements than the stream holds, where the growth in peak memory is measured as
// well.
struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;  // a part of the expected message
};

// A class "C" with one member of the given kind; the caller appends its value.
Bytes OneMember(const nrbftest::Member& member) {
    // Id 1 is also the default root id of Header, so the object is the root of the graph. The
    // record ends where the member's value has to start, so the next thing appended is read as
    // that value.
    return Bytes().Header().Class(1, "C", {member});
}

// Stops before the two elements. The rows below wrap it in Bytes(...) to append to a copy, since
// the chained calls change the object they are called on and this one is const and shared.
const Bytes ARRAY_OF_TWO = Bytes().Header().U8(16).I32(1).I32(2);  // ArraySingleObject, length 2

// Builds the table anew on each call. A chain of Bytes calls ends in a reference to a temporary,
// and its conversion to a vector copies the data into the row, so no row depends on the temporary.
// To add a row, give it a name that is still unique once its punctuation and spaces have become
// underscores, and an error text specific enough that another failure cannot match it.
std::vector<Case> Cases() {
    // Some numbers behind the rows: FF FF FF FF 07 is four 7-bit groups of ones plus 7 << 28,
    // which is 2147483647, while six groups are one more than a 32-bit length can need. In the row
    // with a null run after an element, one null uses up the first of two places, so a run of 2
    // meets 1 element left. The rectangular array of 65536 by 65536 has 2^32 elements, a product
    // that would wrap to 0 in 32 bits and so must be checked in a wider type or by division.
    return {
        // Headers.
        {"empty stream", {}, "the stream ends in the middle of the stream header"},
        {"header cut short", Bytes().U8(0).I32(1).Raw({0xFF}),
         "ends in the middle of the stream header"},
        {"version 2.0", Bytes().Header(1, 2, 0).End(), "format version 2.0 is not 1.0"},
        {"version 1.1", Bytes().Header(1, 1, 1).End(), "format version 1.1 is not 1.0"},
        {"not a stream", Bytes().Raw({'P', 'K', 3, 4}), "does not start with a stream header"},
        {"no MessageEnd", Bytes().Header().Text(1, "x"), "ends in the middle of a record type"},
        // Strings.
        {"overlong UTF-8", Bytes().Header().Text(1, "\xC0\x80").End(),
         "a string is not valid UTF-8"},
        {"UTF-8 surrogate", Bytes().Header().Text(1, "\xED\xA0\x80").End(), "not valid UTF-8"},
        {"byte FF in a string", Bytes().Header().Text(1, "ok\xFF").End(), "not valid UTF-8"},
        {"cut UTF-8 sequence", Bytes().Header().Text(1, "\xE2\x82").End(), "not valid UTF-8"},
        {"bad class name", Bytes().Header().Class(1, "\xFE", {}).End(),
         "a class name is not valid UTF-8"},
        {"7-bit length of six groups",
         Bytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
         "the length of a string is not a valid 7-bit length"},
        {"length past the end", Bytes().Header().U8(6).I32(1).Raw({50, 'a', 'b', 'c'}),
         "(50 bytes) runs past the end of the stream"},
        {"length over the limit", Bytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
         "(2147483647 bytes) is over the limit"},
        // Counts.
        {"null run longer than its array", Bytes(ARRAY_OF_TWO).Raw({13, 3}).End(),
         "a null run of 3 runs past the end of its array (2 elements left)"},
        {"null run after an element", Bytes(ARRAY_OF_TWO).Null().U8(14).I32(2).End(),
         "(1 elements left)"},
        {"null run of 0", Bytes(ARRAY_OF_TWO).Raw({13, 0}).End(), "a null run of 0 elements"},
        {"null run of -1", Bytes(ARRAY_OF_TWO).U8(14).I32(-1).End(), "a null run of -1 elements"},
        {"null run as a member", Bytes(OneMember(Object("o"))).Raw({13, 2}).End(),
         "ObjectNullMultiple256 record cannot stand in place of an Object value"},
        {"member count -1", Bytes().Header().U8(4).I32(1).Str("C").I32(-1).End(),
         "class \"C\" has a negative member count"},
        {"member count past the end", Bytes().Header().U8(4).I32(1).Str("C").I32(1000).End(),
         "ends in the middle of member names"},
        {"negative array length", Bytes().Header().U8(15).I32(1).I32(-1).U8(INT32).End(),
         "array 1 has a negative length"},
        {"rank -1", Bytes().Header().U8(7).I32(1).U8(0).I32(-1).End(),
         "a Single array cannot have rank -1"},
        {"rank 0", Bytes().Header().U8(7).I32(1).U8(0).I32(0).End(),
         "a Single array cannot have rank 0"},
        {"rank 2 on a single array", Bytes().Header().U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).End(),
         "a Single array cannot have rank 2"},
        {"rank 2 on a single offset array", Bytes().Header().U8(7).I32(1).U8(3).I32(2).End(),
         "a SingleOffset array cannot have rank 2"},
        {"rank 33", Bytes().Header().U8(7).I32(1).U8(2).I32(33).End(),
         "a Rectangular array cannot have rank 33"},
        {"primitive array past the end",
         Bytes().Header().U8(15).I32(1).I32(1000).U8(INT32).I32(7).End(),
         "the stream ends in the middle of array elements"},
        {"rectangular product over the limit",
         Bytes().Header().U8(7).I32(1).U8(2).I32(2).I32(65536).I32(65536).U8(2).End(),
         "claims more than 1048576 elements"},
        // Codes that cannot stand where they are.
        {"unknown record type", Bytes().Header().U8(19).End(), "unknown record type 19"},
        {"reference between objects", Bytes().Header().Ref(1).End(),
         "a MemberReference record cannot stand between objects"},
        {"null between objects", Bytes().Header().Null().End(),
         "an ObjectNull record cannot stand between objects"},
        {"a second header", Bytes().Header().Header().End(),
         "a SerializedStreamHeader record cannot stand between objects"},
        {"remoting call", Bytes().Header().U8(21).End(),
         "a MethodCall record cannot stand between objects"},
        {"MessageEnd as a value", Bytes(OneMember(String("s"))).End().End(),
         "C#1.s: a MessageEnd record cannot stand in place of a String value"},
        {"header as a value", Bytes(OneMember(Object("o"))).Header().End(),
         "a SerializedStreamHeader record cannot stand in place of an Object value"},
        {"unknown binary type", Bytes().Header().Class(1, "C", {{"m", 8, {}}}).End(),
         "unknown binary type 8"},
        {"unknown primitive type 4", Bytes(OneMember(Primitive("p", 4))).End(),
         "unknown primitive type 4"},
        {"unknown primitive type 0", Bytes(OneMember(Primitive("p", 0))).End(),
         "unknown primitive type 0"},
        {"unknown primitive type 19", Bytes(OneMember(Primitive("p", 19))).End(),
         "unknown primitive type 19"},
        {"String primitive member", Bytes(OneMember(Primitive("p", 18))).End(),
         "primitive type String cannot carry a value here"},
        {"String elements of a primitive array", Bytes().Header().U8(15).I32(1).I32(1).U8(18).End(),
         "primitive type String cannot carry a value here"},
        {"Null in MemberPrimitiveTyped", Bytes(OneMember(Object("o"))).Raw({8, 17}).End(),
         "primitive type Null cannot carry a value here"},
        {"boxed value in a String member",
         Bytes(OneMember(String("s"))).Raw({8, INT32}).I32(1).End(),
         "a MemberPrimitiveTyped record cannot stand in place of a String value"},
        {"object in a String member", Bytes(OneMember(String("s"))).Class(2, "D", {}).End(),
         "a SystemClassWithMembersAndTypes record cannot stand in place of a String value"},
        {"string in an array member", Bytes(OneMember({"a", 7, {INT32}})).Text(2, "x").End(),
         "a BinaryObjectString record cannot stand in place of a PrimitiveArray value"},
        {"unknown array shape", Bytes().Header().U8(7).I32(1).U8(6).End(), "unknown array shape 6"},
        {"Boolean of 2", Bytes(OneMember(Primitive("b", BOOLEAN))).U8(2).End(),
         "a Boolean holds 2"},
        {"bad Char", Bytes(OneMember(Primitive("c", 3))).U8(0xFF).End(),
         "a Char is not one valid UTF-8 character"},
        {"four-byte Char", Bytes(OneMember(Primitive("c", 3))).Raw({0xF0, 0x9F, 0x98, 0x80}).End(),
         "a Char is not one valid UTF-8 character"},
        {"Decimal that is no number", Bytes(OneMember(Primitive("d", 5))).Str("1e5").End(),
         "a Decimal reads \"1e5\", which is not a number"},
        // Duplicates.
        {"duplicate member names",
         Bytes().Header().Class(1, "C", {Primitive("a", INT32), Primitive("a", INT32)}).End(),
         "class \"C\" has two members named \"a\""},
        {"duplicate object id", Bytes().Header().Text(1, "a").Text(1, "b").End(),
         "object id 1 is defined twice"},
        {"library without a name", Bytes().Header().Library(3, "").End(),
         "library 3 has an empty name"},
        {"duplicate library id", Bytes().Header().Library(3).Library(3).End(),
         "library id 3 is defined twice"},
        // References.
        {"reference to a missing id", Bytes(OneMember(Object("o"))).Ref(99).End(),
         "C#1.o: refers to object 99, which the stream never defines"},
        {"missing root", Bytes().Header(7).Text(1, "x").End(),
         "the root object 7 is never defined"},
        {"layout of an unknown object", Bytes().Header().U8(1).I32(1).I32(50).End(),
         "ClassWithId refers to the layout of object 50, which no earlier class defines"},
        {"unknown library", Bytes().Header().Class(1, "C", {}, 9).End(),
         "library id 9 is used before any BinaryLibrary defines it"},
        {"String member refers to an object",
         Bytes(OneMember(String("s"))).Ref(2).Class(2, "D", {}).End(),
         "C#1.s: refers to object 2, which is not a string"},
        // Cycles.
        {"self-reference", Bytes().Header().Class(1, "Node", {Object("next")}).Ref(1).End(),
         "Node#1.next: refers back to Node#1, which contains it (a reference cycle)"},
        {"two-object cycle",
         Bytes()
             .Header()
             .Class(1, "Node", {Object("next")})
             .Ref(2)
             .U8(1)
             .I32(2)
             .I32(1)
             .Ref(1)
             .End(),
         "Node#2.next: refers back to Node#1, which contains it (a reference cycle)"},
    };
}

// Adds nothing to the parameter: each Case becomes a test of its own, so a failing row does not
// keep the others from running.
class NrbfMalformed : public testing::TestWithParam<Case> {};

TEST_P(NrbfMalformed, EndsInACleanError) {
    const Case& c = GetParam();
    std::string error;
    // The result and the message are judged separately, since a reader could reject the stream for
    // the wrong reason.
    const std::optional<nrbf::Graph> graph = nrbf::Read(c.bytes, error);
    EXPECT_FALSE(graph.has_value()) << c.name;
    // A substring search, so a row may leave out the parts of the message that do not matter to
    // it.
    EXPECT_NE(error.find(c.error), std::string::npos)
        << c.name << "\n  expected: " << c.error << "\n  actual:   " << error;
}

// ValuesIn copies the rows, so the vector returned by Cases need not outlive this statement.
INSTANTIATE_TEST_SUITE_P(Fixtures, NrbfMalformed, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             // A copy, because the characters are replaced in place.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names, so "version 2.0" becomes "version_2_0". The cast
                                 // is needed because isalnum is undefined for negative values,
                                 // which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Reads one well-formed stream under four sets of limits. It is 39 bytes long: 17 for the header,
// 7 for each of the three strings and 1 for the end record. That is over the limit of 20 bytes,
// and the three strings alone exceed 2 records and 2 objects.
TEST(NrbfMalformedLimits, EachLimitHolds) {
    const Bytes threeStrings = Bytes().Header().Text(1, "a").Text(2, "b").Text(3, "c").End();
    struct LimitCase {
        const char* name;
        nrbf::ReadLimits limits;
        const char* error;
    };
    // Each set changes a single field and leaves the others at their defaults, so the message
    // shows which limit stopped the reader.
    nrbf::ReadLimits bytes, records, objects, strings;
    bytes.maxBytes = 20;
    records.maxRecords = 2;
    objects.maxObjects = 2;
    // Zero is a real limit here and does not mean unlimited: the one-byte string "a" is already
    // over it.
    strings.maxStringBytes = 0;
    for (const LimitCase& c : {LimitCase{"bytes", bytes, "longer than the limit of 20 bytes"},
                               LimitCase{"records", records, "more than 2 records"},
                               LimitCase{"objects", objects, "more than 2 objects"},
                               LimitCase{"strings", strings, "(1 bytes) is over the limit of 0"}}) {
        // Options and error are new for each case, so neither a limit nor a message carries over
        // to the next.
        nrbf::ReadOptions options;
        options.limits = c.limits;
        std::string error;
        EXPECT_FALSE(nrbf::Read(threeStrings.data, error, options).has_value()) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// The chain is valid apart from its depth: each object reuses the layout of object 1, and its only
// member is the next record. A reader that recursed without a bound would go 10,000 levels down,
// whereas the expected message names a bound of 64.
TEST(NrbfMalformedLimits, DeepNestingStopsWithoutExhaustingTheStack) {
    // 10,000 objects, each the inline value of the one before.
    Bytes stream = Bytes().Header().Class(1, "Box", {Object("inner")});
    // Three fields of 1, 4 and 4 bytes: record type, the object's own id, and the id whose layout
    // it borrows. The whole stream is thus only about 90 kB, so the byte count is not what makes
    // it extreme.
    for (int depth = 2; depth <= 10000; ++depth)
        stream.U8(1).I32(depth).I32(1);  // ClassWithId
    // The null is the value of the innermost member; with it the last object is complete, and so
    // are those around it.
    stream.Null().End();
    std::string error;
    EXPECT_FALSE(nrbf::Read(stream.data, error).has_value());
    EXPECT_NE(error.find("records nest deeper than 64"), std::string::npos) << error;
}

// Growth of the peak resident size while `work` runs, in kilobytes; -1 when the system does not
// let a process reset its peak.
long PeakGrowthKb(const std::function<void()>& work) {
    // Looks up one field of the process status. From a line such as "VmRSS:   5120 kB" it cuts off
    // the key, and stol skips the blanks and stops at the unit, giving 5120. It gives -1 when the
    // file cannot be opened or has no such line.
    const auto status = [](const char* key) {
        std::ifstream file("/proc/self/status");
        std::string line;
        while (std::getline(file, line)) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test.
            if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
        }
        // The suffix makes this a long like the result of stol; the return type is deduced, so
        // both returns must agree.
        return -1L;
    };
    // On Linux, writing 5 to this file sets the recorded peak back to the current resident size.
    // Without it an earlier, higher peak would hide what the work adds.
    std::ofstream reset("/proc/self/clear_refs");
    // The flush matters: without it the character would stay in the stream's buffer until the
    // destructor runs, after the measurement, and a refused write would go unnoticed. A file that
    // failed to open is caught by the same test.
    if (!(reset << "5" << std::flush)) return -1;
    // Just after the reset the peak equals the current size, so the current size is the baseline.
    const long before = status("VmRSS:");
    work();
    // The high-water mark still counts memory that the work has already released, which a second
    // look at the current size would miss.
    return status("VmHWM:") - before;
}

TEST(NrbfMalformedLimits, TwoBillionElementsInNinetyBytesAllocateNothingLikeIt) {
    // The holder refers to array 3, which follows it. Of the 2,000,000,000 elements claimed, the
    // stream supplies 2 single nulls and a run of 200, so 202 in all, and then stops without an
    // end record.
    const Bytes stream = Bytes()
                             .Header()
                             .Library(2, "Game")
                             .Class(1, "Holder", {Object("items")}, 2)
                             .Ref(3)
                             .U8(7)  // BinaryArray: Single, rank 1, 2,000,000,000 objects
                             .I32(3)
                             .U8(0)
                             .I32(1)
                             .I32(2000000000)
                             .U8(2)
                             .Null()
                             .Null()
                             .Raw({13, 200});
    // The stream is 78 bytes long; the check keeps later changes to it from weakening the contrast
    // with the claimed size.
    EXPECT_LE(stream.data.size(), 90u);

    std::string error;
    EXPECT_FALSE(nrbf::Read(stream.data, error).has_value());
    // With the default limits the claim itself is refused, so the message gives the claimed count
    // and not a stream that ends too soon.
    EXPECT_NE(error.find("claims 2000000000 elements, over the limit"), std::string::npos) << error;

    // Even with the limits lifted the claim is never allocated up front: the reader grows with
    // the elements that are really there, and the stream runs out first.
    nrbf::ReadOptions lifted;
    // INT32_MAX is 2147483647, just above the claimed length, so this limit no longer refuses the
    // array.
    lifted.limits.maxArrayLength = INT32_MAX;
    // The total number of values has its own limit and must rise too. The shift is done in size_t
    // because 1 << 40 does not fit an int.
    lifted.limits.maxValues = std::size_t{1} << 40;
    const long growth =
        PeakGrowthKb([&] { EXPECT_FALSE(nrbf::Read(stream.data, error, lifted).has_value()); });
    EXPECT_NE(error.find("ends in the middle of a record type"), std::string::npos) << error;
    if (growth < 0) GTEST_SKIP() << "peak memory cannot be measured here";
    // 4096 kB leaves room for ordinary allocations, while 2,000,000,000 elements of even one byte
    // would take about 1,950,000 kB.
    EXPECT_LT(growth, 4096) << "peak memory grew by " << growth << " kB";
}

}  // namespace
