// The writer against the formatter: what it writes for a graph the formatter wrote is the
// formatter's own bytes, and inconsistent graphs are refused with a reason.

#include <gtest/gtest.h>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfBytes.h"

namespace nrbf = engine::nrbf;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// Records a failed write and returns no bytes, so that the caller's own comparison or read fails
// too instead of stopping the program.
std::vector<std::uint8_t> WriteOrFail(const nrbf::Graph& graph) {
    std::string error;
    const auto bytes = nrbf::Write(graph, error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

TEST(NrbfWrite, RewritesTheFormattersFilesByteForByte) {
    // Ids, library placement, layout reuse, inline strings and null runs all have to match.
    for (const char* name : {"player5.nrbf", "kitchen.nrbf"}) {
        const std::vector<std::uint8_t> bytes = nrbftest::Fixture(name);
        ASSERT_FALSE(bytes.empty()) << name;
        std::string error;
        const std::optional<nrbf::Graph> graph = nrbf::Read(bytes, error);
        ASSERT_TRUE(graph.has_value()) << name << ": " << error;
        // Compares whole files, so anything the graph failed to keep from the stream, or the
        // writer placed differently, shows as a difference.
        EXPECT_EQ(WriteOrFail(*graph), bytes) << name;
    }
}

TEST(NrbfWrite, FoldsNullRunsAsTheFormatterDoes) {
    // One array with runs of 1, 2, 255, 256 and 1000 nulls between strings.
    nrbf::Graph graph;
    std::vector<Value> elements;
    for (const int run : {1, 2, 255, 256, 1000}) {
        // A string closes each run, since neighbouring runs would otherwise merge into one. The
        // array ends up with 1514 nulls and 5 strings, 1519 elements in all.
        elements.insert(elements.end(), static_cast<std::size_t>(run), Value::Null());
        elements.push_back(graph.AddString(std::string("after ").append(std::to_string(run))));
    }
    // The strings are already in the graph, so the array is added last and its index becomes the
    // root.
    graph.root = graph.AddArray(MemberType(), elements).object;
    const std::vector<std::uint8_t> bytes = WriteOrFail(graph);

    std::vector<nrbf::RecordEntry> records;
    nrbf::ReadOptions options;
    // The graph alone cannot show how nulls were folded, because each of them is one element again
    // after reading. The record listing can.
    options.records = &records;
    std::string error;
    const std::optional<nrbf::Graph> read = nrbf::Read(bytes, error, options);
    ASSERT_TRUE(read.has_value()) << error;
    std::vector<std::string> nulls;
    for (const nrbf::RecordEntry& record : records) {
        // Tests for the prefix, which the single null and both counted forms share, so none of the
        // three is missed.
        if (record.text.rfind("ObjectNull", 0) == 0) nulls.push_back(record.text);
    }
    // The form depends on the length of the run: one null has a record without a count, 2 to 255
    // use the short count, and from 256 on the wide one is needed.
    EXPECT_EQ(nulls,
              (std::vector<std::string>{
                  "ObjectNull", "ObjectNullMultiple256 count=2", "ObjectNullMultiple256 count=255",
                  "ObjectNullMultiple count=256", "ObjectNullMultiple count=1000"}));
    const nrbf::Object& array = read->objects[read->root];
    // Checked against the 1519 elements put in, so a run that is one too long or too short fails
    // here.
    ASSERT_EQ(array.values.size(), elements.size());
    EXPECT_EQ(read->Find(array.values.back())->text, "after 1000");
}

TEST(NrbfWrite, RefusesInconsistentGraphs) {
    // Builds a small valid graph for each case to damage. The string is created while the
    // arguments are evaluated, so it is objects[0] and the class instance is objects[1], positions
    // that the cases and their messages depend on.
    const auto base = [] {
        nrbf::Graph graph;
        const std::uint32_t layout =
            graph.AddClass({"C",
                            "Lib",
                            {"n", "s"},
                            true,
                            {MemberType::Primitive(PrimitiveType::Int32), MemberType::String()}});
        graph.root = graph.AddClassObject(layout, {Value::Int32(1), graph.AddString("x")}).object;
        return graph;
    };
    struct Case {
        const char* name;
        std::function<void(nrbf::Graph&)> breakIt;
        // Only a part of the full message, which may also name the place.
        const char* error;
    };
    const Case cases[] = {
        {"root out of range", [](nrbf::Graph& g) { g.root = 99; },
         "the root index is out of range"},
        {"wrong primitive",
         [](nrbf::Graph& g) { g.objects[g.root].values[0] = Value::Boolean(true); },
         "objects[1] C.n: the value is not a Int32"},
        {"value out of range",
         [](nrbf::Graph& g) {
             // The type is right here and only the number is wrong: 2^40 needs more than 32 bits.
             g.objects[g.root].values[0] = Value::Primitive(PrimitiveType::Int32, 1ull << 40);
         },
         "the value does not fit a Int32"},
        {"dangling reference",
         [](nrbf::Graph& g) { g.objects[g.root].values[1] = Value::Reference(42); },
         "C.s: the reference is out of range"},
        {"string member refers to an object",
         [](nrbf::Graph& g) { g.objects[g.root].values[1] = Value::Reference(g.root); },
         "C.s: a String member refers to objects[1] C, not a string"},
        {"missing value", [](nrbf::Graph& g) { g.objects[g.root].values.pop_back(); },
         "1 values for 2 members"},
        {"invalid UTF-8", [](nrbf::Graph& g) { g.objects[0].text = std::string(1, '\xC3'); },
         "the string is not valid UTF-8"},
        {"class elements without a library",
         [](nrbf::Graph& g) { g.root = g.AddArray(MemberType::Class("C", ""), {}).object; },
         "Class elements need a library"},
        {"lengths that do not match",
         [](nrbf::Graph& g) {
             // The array is valid when added, with no elements. Setting a length of 3 afterwards
             // makes the two disagree.
             g.root = g.AddArray(MemberType::String(), {}).object;
             g.objects[g.root].lengths = {3};
         },
         "the lengths do not match the 0 elements"},
    };
    for (const Case& c : cases) {
        // A fresh graph for each case, so the damage of one cannot cause the error expected from
        // the next.
        nrbf::Graph graph = base();
        c.breakIt(graph);
        std::string error;
        EXPECT_FALSE(nrbf::Write(graph, error).has_value()) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos)
            << c.name << "\n  expected: " << c.error << "\n  actual:   " << error;
    }
}

}  // namespace
