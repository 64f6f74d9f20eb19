// Reading real streams: the fixtures were written by the .NET binary formatter (Mono) from the
// classes in tests/interop/NrbfPeer.cs, so every value checked here is what that program set.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfBytes.h"

namespace nrbf = engine::nrbf;
using nrbf::PrimitiveType;

namespace {

// Follows a reference to the object it names. A value that leads nowhere is recorded as a failure,
// and the shared empty object comes back so the test can run on. That object has no elements, so
// callers check the size of values before they index into it.
const nrbf::Object& Target(const nrbf::Graph& graph, const nrbf::Value* value) {
    static const nrbf::Object none;
    if (value == nullptr || graph.Find(*value) == nullptr) {
        ADD_FAILURE() << "not a reference";
        return none;
    }
    return *graph.Find(*value);
}

// Looks a member up by name and separates absent from null: an absent member is a failure and
// gives an empty value, while a member holding null is found and returned, which is what the
// IsNull checks rely on.
const nrbf::Value& Get(const nrbf::Graph& graph, const nrbf::Object& object, const char* member) {
    static const nrbf::Value none;
    const nrbf::Value* value = graph.Member(object, member);
    if (value == nullptr) {
        ADD_FAILURE() << "no member " << member;
        return none;
    }
    return *value;
}

// Compares the stored bits, not a converted number, so a wrong sign extension or a lost negative
// zero shows up. The type is checked as well because the same bits can belong to several types.
void ExpectPrimitive(const nrbf::Value& value, PrimitiveType type, std::uint64_t bits) {
    EXPECT_TRUE(value.Is(type)) << "type " << nrbf::PrimitiveTypeName(value.type);
    EXPECT_EQ(value.bits, bits) << nrbf::PrimitiveTypeName(type);
}

// Flattens the elements in stored order whatever the shape, so a 2 by 3 grid comes out as six
// numbers. Lengths and lower bounds need checks of their own.
std::vector<std::int64_t> Signed(const nrbf::Object& array) {
    std::vector<std::int64_t> numbers;
    for (const nrbf::Value& value : array.values)
        numbers.push_back(value.AsSigned());
    return numbers;
}

// The conversion works modulo 2^64, so negative numbers are sign-extended to the full width: -100
// becomes 0xFFFFFFFFFFFFFF9C, even where the member itself is a single byte.
std::uint64_t Bits(std::int64_t value) {
    return static_cast<std::uint64_t>(value);
}

// An ASSERT cannot be used in a function that returns a value, so a failed read is only recorded
// here and an empty graph is returned. Callers must therefore assert that objects is not empty
// before they use the root index.
nrbf::Graph ReadOrFail(const std::vector<std::uint8_t>& bytes,
                       const nrbf::ReadOptions& options = {}) {
    std::string error;
    std::optional<nrbf::Graph> graph = nrbf::Read(bytes, error, options);
    EXPECT_TRUE(graph.has_value()) << error;
    return graph ? std::move(*graph) : nrbf::Graph{};
}

}  // namespace

TEST(NrbfRead, EveryPrimitiveAndArrayFormFromTheFormatter) {
    const std::vector<std::uint8_t> bytes = nrbftest::Fixture("kitchen.nrbf");
    ASSERT_FALSE(bytes.empty());
    const nrbf::Graph graph = ReadOrFail(bytes);
    ASSERT_FALSE(graph.objects.empty());
    // The formatter's file holds one stream and nothing after it, so the length the reader reports
    // must cover every byte.
    EXPECT_EQ(graph.streamLength, bytes.size());
    // The root is an index into objects, not the id used in the stream.
    const nrbf::Object& root = graph.objects[graph.root];
    EXPECT_EQ(graph.ClassOf(root).name, "Everything");
    EXPECT_EQ(graph.ClassOf(root).libraryName,
              "Lilyvault, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");

    ExpectPrimitive(Get(graph, root, "flag"), PrimitiveType::Boolean, 1);
    ExpectPrimitive(Get(graph, root, "u8"), PrimitiveType::Byte, 200);
    ExpectPrimitive(Get(graph, root, "i8"), PrimitiveType::SByte, Bits(-100));
    // The three characters take one, two and three bytes in UTF-8, but each must come out as a
    // single code value.
    ExpectPrimitive(Get(graph, root, "letter"), PrimitiveType::Char, 'A');
    ExpectPrimitive(Get(graph, root, "cyrillic"), PrimitiveType::Char, 0x0436);
    ExpectPrimitive(Get(graph, root, "euro"), PrimitiveType::Char, 0x20AC);
    // A decimal does not fit in 64 bits, so bits is an index into graph.decimals, where the number
    // is kept as text. The type has to be right before that index means anything.
    const nrbf::Value& money = Get(graph, root, "money");
    ASSERT_TRUE(money.Is(PrimitiveType::Decimal));
    EXPECT_EQ(graph.decimals.at(money.bits), "-12345.6789");
    ExpectPrimitive(Get(graph, root, "real"), PrimitiveType::Double,
                    std::bit_cast<std::uint64_t>(M_PI));
    // A Single fills only the low 32 bits. The expected value is widened from an unsigned number,
    // so the upper half must be zero although the float is negative.
    ExpectPrimitive(Get(graph, root, "single"), PrimitiveType::Single,
                    std::bit_cast<std::uint32_t>(-1.5e-3f));
    // From here the integers sit at or next to the ends of their ranges, where a wrong width or
    // sign would change the bits.
    ExpectPrimitive(Get(graph, root, "i16"), PrimitiveType::Int16, Bits(-32768));
    ExpectPrimitive(Get(graph, root, "u16"), PrimitiveType::UInt16, 65535);
    ExpectPrimitive(Get(graph, root, "i32"), PrimitiveType::Int32, Bits(INT32_MIN));
    ExpectPrimitive(Get(graph, root, "u32"), PrimitiveType::UInt32, UINT32_MAX);
    ExpectPrimitive(Get(graph, root, "i64"), PrimitiveType::Int64, Bits(INT64_MIN + 1));
    ExpectPrimitive(Get(graph, root, "u64"), PrimitiveType::UInt64, UINT64_MAX);
    // TimeSpan.FromMilliseconds rounds to whole milliseconds: -1235 ms in 100 ns ticks.
    ExpectPrimitive(Get(graph, root, "span"), PrimitiveType::TimeSpan, Bits(-12350000));
    // 2024-02-29 13:14:15 in ticks, kind UTC in the top bits.
    ExpectPrimitive(Get(graph, root, "when"), PrimitiveType::DateTime,
                    638448092550000000ull | (1ull << 62));

    // A boxed number arrives as a primitive in the member itself, while the boxed string on the
    // next line is an object reached through a reference.
    ExpectPrimitive(Get(graph, root, "boxedInt"), PrimitiveType::Int32, 42);
    EXPECT_EQ(Target(graph, &Get(graph, root, "boxedText")).text, "boxed");
    EXPECT_TRUE(Get(graph, root, "nothing").IsNull());
    // One string object behind both members.
    EXPECT_EQ(Target(graph, &Get(graph, root, "text")).text, "shäred 7");
    // Compares object indexes, since two separate strings with equal text would pass a comparison
    // of the text.
    EXPECT_EQ(Get(graph, root, "text").object, Get(graph, root, "sameText").object);

    const nrbf::Object& ints = Target(graph, &Get(graph, root, "ints"));
    EXPECT_EQ(ints.elementType, nrbf::MemberType::Primitive(PrimitiveType::Int32));
    EXPECT_EQ(Signed(ints), (std::vector<std::int64_t>{1, -2, 3}));
    const nrbf::Object& reals = Target(graph, &Get(graph, root, "reals"));
    ASSERT_EQ(reals.values.size(), 3u);
    // Negative zero equals zero when compared as a double, so only the bits, with just the top one
    // set, prove that the sign was kept.
    EXPECT_EQ(reals.values[1].bits, std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(reals.values[2].bits, std::bit_cast<std::uint64_t>(DBL_MAX));

    const nrbf::Object& texts = Target(graph, &Get(graph, root, "texts"));
    ASSERT_EQ(texts.values.size(), 5u);
    EXPECT_EQ(Target(graph, &texts.values[0]).text, "a");
    // Adjacent nulls must each get their own element, or the strings behind them would move to
    // lower indexes.
    EXPECT_TRUE(texts.values[1].IsNull() && texts.values[2].IsNull());
    // Sharing reaches across containers: this element and the root's text member are the same
    // object.
    EXPECT_EQ(texts.values[3].object, Get(graph, root, "text").object);
    EXPECT_EQ(Target(graph, &texts.values[4]).text, "日本");

    // Elements of an object array each carry their own type, so primitives, a string, a null and a
    // class instance can stand side by side.
    const nrbf::Object& mixed = Target(graph, &Get(graph, root, "mixed"));
    ASSERT_EQ(mixed.values.size(), 5u);
    ExpectPrimitive(mixed.values[0], PrimitiveType::Int64, 1);
    EXPECT_EQ(Target(graph, &mixed.values[1]).text, "two");
    EXPECT_TRUE(mixed.values[2].IsNull());
    const nrbf::Object& inside = Target(graph, &mixed.values[3]);
    EXPECT_EQ(Target(graph, &Get(graph, inside, "label")).text, "inside");
    EXPECT_TRUE(Get(graph, inside, "next").IsNull());
    ExpectPrimitive(mixed.values[4], PrimitiveType::Char, 'x');

    const nrbf::Object& manyNulls = Target(graph, &Get(graph, root, "manyNulls"));
    // 299 nulls are more than a one-byte count can express, so this covers the wider null run. The
    // string at the end shows that the run stopped at exactly the right element.
    ASSERT_EQ(manyNulls.values.size(), 300u);
    for (std::size_t i = 0; i < 299; ++i)
        EXPECT_TRUE(manyNulls.values[i].IsNull()) << i;
    EXPECT_EQ(Target(graph, &manyNulls.values[299]).text, "last");

    const nrbf::Object& grid = Target(graph, &Get(graph, root, "grid"));
    EXPECT_EQ(grid.shape, nrbf::ArrayShape::Rectangular);
    // One length per dimension, with the elements in a single flat list. With lengths 2 and 3, the
    // first element of the second row is at index 3 and holds 4.
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(Signed(grid), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));

    // Each row is an array object of its own, reached by reference. A missing row is null, while
    // an empty row is a real object without elements, and the two must not be confused.
    const nrbf::Object& jagged = Target(graph, &Get(graph, root, "jagged"));
    EXPECT_EQ(jagged.shape, nrbf::ArrayShape::Jagged);
    ASSERT_EQ(jagged.values.size(), 3u);
    EXPECT_EQ(Signed(Target(graph, &jagged.values[0])), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(jagged.values[1].IsNull());
    EXPECT_TRUE(Target(graph, &jagged.values[2]).values.empty());

    const nrbf::Object& offset = Target(graph, &Get(graph, root, "offset"));
    EXPECT_EQ(offset.shape, nrbf::ArrayShape::SingleOffset);
    // Lower bounds do not shift the storage: values[0] is the element the program addresses as 5,
    // and -60 is its element 6.
    EXPECT_EQ(offset.lowerBounds, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(Signed(offset), (std::vector<std::int64_t>{50, -60, 70}));
    const nrbf::Object& offsetGrid = Target(graph, &Get(graph, root, "offsetGrid"));
    EXPECT_EQ(offsetGrid.shape, nrbf::ArrayShape::RectangularOffset);
    // One lower bound per dimension, and they may be negative. The first stored value belongs to
    // position (-1, 10).
    EXPECT_EQ(offsetGrid.lowerBounds, (std::vector<std::int32_t>{-1, 10}));
    EXPECT_EQ(Signed(offsetGrid), (std::vector<std::int64_t>{1, 0, 0, -2}));

    // The node array holds one object twice; the chain ends in that same object.
    const nrbf::Object& nodes = Target(graph, &Get(graph, root, "nodes"));
    ASSERT_EQ(nodes.values.size(), 3u);
    EXPECT_EQ(nodes.values[0].object, nodes.values[2].object);
    EXPECT_TRUE(nodes.values[1].IsNull());
    // Walks the chain from head over a node without a label to the tail. The last link is compared
    // by index with the node array, so a copy of the tail would fail.
    const nrbf::Object& head = Target(graph, &Get(graph, root, "chain"));
    EXPECT_EQ(Target(graph, &Get(graph, head, "label")).text, "head");
    const nrbf::Object& middle = Target(graph, &Get(graph, head, "next"));
    EXPECT_TRUE(Get(graph, middle, "label").IsNull());
    EXPECT_EQ(Get(graph, middle, "next").object, nodes.values[0].object);
    EXPECT_EQ(Target(graph, &Get(graph, Target(graph, &nodes.values[0]), "label")).text, "tail");
}

TEST(NrbfRead, LayoutsWithoutTypesNeedTheTypesFromTheCaller) {
    const std::vector<std::uint8_t> bytes = nrbftest::Fixture("untyped.nrbf");
    ASSERT_FALSE(bytes.empty());
    // Primitive members of such layouts are bare bytes: without their types they are noise.
    std::string error;
    // The same bytes are read twice. This first read gets no options and has to refuse, with a
    // reason, instead of guessing the member sizes.
    EXPECT_FALSE(nrbf::Read(bytes, error).has_value());
    EXPECT_FALSE(error.empty());

    const std::string library = "Lilyvault, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    const std::string listOfInt =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    // An array of primitives needs both fields: one says that it is such an array, the other what
    // its elements are.
    nrbf::MemberType intArray;
    intArray.binaryType = nrbf::BinaryType::PrimitiveArray;
    intArray.primitiveType = PrimitiveType::Int32;
    // Left at its defaults, this serves for the member declared as object. Its value brings its
    // own type in the stream, as the Double checked at the end shows.
    nrbf::MemberType object;
    nrbf::ReadOptions options;
    // Names and types are matched by position, so both lists must keep the stream's member order.
    // Widths matter too: y in Point is an Int16, and calling it an Int32 would take two bytes of
    // whatever follows.
    options.knownClasses = {
        {"Loose",
         library,
         {"count", "name", "where", "points", "numbers", "boxedDouble"},
         false,
         {nrbf::MemberType::Primitive(PrimitiveType::Int32), nrbf::MemberType::String(),
          nrbf::MemberType::Class("Point", library), nrbf::MemberType::Class("Point[]", library),
          nrbf::MemberType::SystemClass(listOfInt), object}},
        {"Point",
         library,
         {"x", "y"},
         false,
         {nrbf::MemberType::Primitive(PrimitiveType::Int32),
          nrbf::MemberType::Primitive(PrimitiveType::Int16)}},
        {listOfInt,
         "",
         {"_items", "_size", "_version"},
         false,
         {intArray, nrbf::MemberType::Primitive(PrimitiveType::Int32),
          nrbf::MemberType::Primitive(PrimitiveType::Int32)}},
    };
    const nrbf::Graph graph = ReadOrFail(bytes, options);
    ASSERT_FALSE(graph.objects.empty());
    const nrbf::Object& root = graph.objects[graph.root];
    // Types supplied by the caller do not change this flag, which still tells that the stream
    // itself had none.
    EXPECT_FALSE(graph.ClassOf(root).hasMemberTypes);
    ExpectPrimitive(Get(graph, root, "count"), PrimitiveType::Int32, 3);
    EXPECT_EQ(Target(graph, &Get(graph, root, "name")).text, "loose");
    // A struct member is written inline, under a negative id.
    const nrbf::Object& where = Target(graph, &Get(graph, root, "where"));
    EXPECT_LT(where.id, 0);
    ExpectPrimitive(Get(graph, where, "x"), PrimitiveType::Int32, Bits(-7));
    ExpectPrimitive(Get(graph, where, "y"), PrimitiveType::Int16, 8);
    const nrbf::Object& points = Target(graph, &Get(graph, root, "points"));
    ASSERT_EQ(points.values.size(), 2u);
    // The array's elements are structs as well, and their members are read with the same Point
    // layout the caller gave.
    ExpectPrimitive(Get(graph, Target(graph, &points.values[1]), "x"), PrimitiveType::Int32, 3);
    const nrbf::Object& numbers = Target(graph, &Get(graph, root, "numbers"));
    ExpectPrimitive(Get(graph, numbers, "_size"), PrimitiveType::Int32, 3);
    // The list holds three numbers in a backing array of four. The unused slot is part of the
    // stream and is kept, so _size is needed to know where the list ends.
    EXPECT_EQ(Signed(Target(graph, &Get(graph, numbers, "_items"))),
              (std::vector<std::int64_t>{10, 20, 30, 0}));
    ExpectPrimitive(Get(graph, root, "boxedDouble"), PrimitiveType::Double,
                    std::bit_cast<std::uint64_t>(2.25));
}

TEST(NrbfRead, StopsAtMessageEndAndIgnoresTheTail) {
    std::vector<std::uint8_t> bytes = nrbftest::Fixture("player5.nrbf");
    ASSERT_FALSE(bytes.empty());
    const std::size_t length = bytes.size();
    // What an in-place save over a longer file leaves behind: the old file's last bytes.
    const std::vector<std::uint8_t> tail = nrbftest::Fixture("kitchen.nrbf");
    // The tail starts 300 bytes into the other file, so it does not begin with a stream header.
    // That file must be longer than this for the range to be valid.
    bytes.insert(bytes.end(), tail.begin() + 300, tail.end());
    const nrbf::Graph graph = ReadOrFail(bytes);
    // The length found is that of the first stream, not of the buffer, which is how a caller can
    // tell that something follows.
    EXPECT_EQ(graph.streamLength, length);
}

TEST(NrbfRead, ListsEveryRecordEvenWhenTheStreamBreaks) {
    const std::vector<std::uint8_t> bytes = nrbftest::Fixture("player5.nrbf");
    std::vector<nrbf::RecordEntry> records;
    nrbf::ReadOptions options;
    // The reader fills this list through the pointer, so it has to outlive each read that uses
    // these options.
    options.records = &records;
    // The graph is dropped, since the call is made only for its listing.
    ReadOrFail(bytes, options);
    ASSERT_GT(records.size(), 10u);
    EXPECT_EQ(records.front().text, "SerializedStreamHeader root=1 header=-1 version=1.0");
    EXPECT_EQ(records.back().text, "MessageEnd");
    // MessageEnd is a single byte, so its offset is that of the last byte in the file.
    EXPECT_EQ(records.back().offset, bytes.size() - 1);
    // Matches the whole text of a record, so ids, counts and values must all agree.
    const auto has = [&](const std::string& text) {
        for (const nrbf::RecordEntry& record : records) {
            if (record.text == text) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("ObjectNullMultiple256 count=3"));
    // Object 6 takes its layout from object 5 and does not repeat the member names.
    EXPECT_TRUE(has("ClassWithId id=6 metadata=5 class=\"TempSkinData\""));
    EXPECT_TRUE(has("value currCoin = Int32 450"));
    EXPECT_TRUE(has("BinaryObjectString id=11 \"Frög2\""));

    // Cut inside the fourth skin: the listing holds what came before, the error says where.
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 656);
    // Emptied so that entries from the full read cannot satisfy the checks on the cut one.
    records.clear();
    std::string error;
    EXPECT_FALSE(nrbf::Read(cut, error, options).has_value());
    // The cut leaves 656 bytes, and the error points at 654: two bytes remained, too few for the
    // value due there.
    EXPECT_EQ(error, "at byte 654: TempSkinData#8: the stream ends in the middle of member values");
    ASSERT_FALSE(records.empty());
    // A record is listed before its members are complete, so the object that broke off is the last
    // entry.
    EXPECT_EQ(records.back().text, "ClassWithId id=8 metadata=5 class=\"TempSkinData\"");
}

TEST(NrbfRead, ResolvesForwardReferencesAndAnyIds) {
    // Ids are whatever the writer chose (negative, huge); references may point forward.
    using nrbftest::Bytes;
    // The root has id -5, and its members refer to 2000000000 and -6. Both strings come after the
    // object that uses them, so neither id is known when the reader meets it.
    const Bytes stream =
        Bytes()
            .Header(-5)
            .Class(-5, "Pair", {nrbftest::Object("first"), nrbftest::Object("second")})
            .Ref(2000000000)
            .Ref(-5 - 1)
            .Text(2000000000, "later")
            .Text(-6, "also later")
            .End();
    const nrbf::Graph graph = ReadOrFail(stream);
    ASSERT_FALSE(graph.objects.empty());
    const nrbf::Object& root = graph.objects[graph.root];
    // Once the read is over the forward references lead to their objects like any others, and the
    // stream's ids no longer matter for following them.
    EXPECT_EQ(Target(graph, &Get(graph, root, "first")).text, "later");
    EXPECT_EQ(Target(graph, &Get(graph, root, "second")).text, "also later");
}
