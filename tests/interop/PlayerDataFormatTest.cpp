// The save file's decoder finds its fields by following references from the root, not by the
// names of types, libraries or the list's own members, nor by capacity or ids; graphs of the
// wrong shape are refused with the path of the field at fault.

#include <gtest/gtest.h>

#include <functional>

#include "engine/serialization/Nrbf.h"
#include "game/data/PlayerDataFormat.h"

namespace nrbf = engine::nrbf;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// A PlayerData graph as some other writer might lay it out: other class and library names, a
// list whose members are named and ordered differently, spare capacity.
struct Layout {
    std::string library = "Elsewhere.Game, Version=3.2.1.0, Culture=neutral, PublicKeyToken=null";
    std::string rootClass = "Saves.Progress";
    std::string listClass = "Generic.Vector<Skin>";
    std::string skinClass = "Saves.Skin";
    // Must be at least the number of skins, since it sets the size of the element array that Build
    // fills by index. With the three skins of SAMPLE, 7 leaves four spare slots at the end.
    std::int32_t capacity = 7;
};

// Builds from the inside out, because each object needs the references below it: skins, their
// array, the list, then the root. alter runs last, on the finished graph, so a test can spoil one
// detail of an otherwise valid save.
nrbf::Graph Build(const PlayerData& data, const Layout& layout,
                  const std::function<void(nrbf::Graph&)>& alter = {}) {
    nrbf::Graph graph;
    // Values are matched to members by position, so the order here must agree with the
    // AddClassObject call below. The refusal cases also rely on it: memberTypes[0] is
    // hasCustomTrail and memberTypes[1] is skinName.
    const std::uint32_t skinClass =
        graph.AddClass({layout.skinClass,
                        layout.library,
                        {"hasCustomTrail", "skinName", "skinIdx"},
                        true,
                        {MemberType::Primitive(PrimitiveType::Boolean), MemberType::String(),
                         MemberType::Primitive(PrimitiveType::Int32)}});
    // Slots past the last skin keep a default Value and are stored in the array as spare capacity.
    std::vector<Value> items(static_cast<std::size_t>(layout.capacity));
    for (std::size_t i = 0; i < data.currSkinData.size(); ++i) {
        const TempSkinData& skin = data.currSkinData[i];
        items[i] = graph.AddClassObject(
            skinClass, {Value::Boolean(skin.hasCustomTrail),
                        skin.skinName ? graph.AddString(*skin.skinName) : Value::Null(),
                        Value::Int32(skin.skinIdx)});
    }
    const Value array = graph.AddArray(MemberType::Class(layout.skinClass, layout.library), items);
    const std::uint32_t listClass = graph.AddClass({layout.listClass,
                                                    "",
                                                    {"count", "storage"},
                                                    true,
                                                    {MemberType::Primitive(PrimitiveType::Int32),
                                                     MemberType::Class("Skin[]", layout.library)}});
    // The count is the number of skins, not the array's length: 3 against 7 for SAMPLE in the
    // default layout.
    const Value list = graph.AddClassObject(
        listClass, {Value::Int32(static_cast<std::int32_t>(data.currSkinData.size())), array});
    // Coins are at index 1 and the stage at index 2, positions that the refusal cases use
    // directly.
    const std::uint32_t rootClass = graph.AddClass(
        {layout.rootClass,
         layout.library,
         {"currSkinData", "currCoin", "currStage"},
         true,
         {MemberType::SystemClass(layout.listClass), MemberType::Primitive(PrimitiveType::Int32),
          MemberType::Primitive(PrimitiveType::Int32)}});
    graph.root = graph
                     .AddClassObject(rootClass, {list, Value::Int32(data.currCoin),
                                                 Value::Int32(data.currStage)})
                     .object;
    if (alter) alter(graph);
    return graph;
}

// A graph that cannot be written is reported here and yields no bytes, so a refusal by the writer
// is not mistaken for one by the decoder.
std::vector<std::uint8_t> Bytes(const nrbf::Graph& graph) {
    std::string error;
    const auto bytes = nrbf::Write(graph, error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// Skin indices are neither sorted nor equal to their positions, and one name is missing, so a
// decoder that mixed up index and position would not reproduce it.
const PlayerData SAMPLE{8, 777, {{4, "Four", true}, {9, std::nullopt, false}, {2, "Two", false}}};

TEST(PlayerDataFormat, DependsOnNoTypeNameLibraryNameCapacityOrListMemberName) {
    std::string error;
    const std::optional<PlayerData> data = DecodePlayerData(Bytes(Build(SAMPLE, Layout())), error);
    ASSERT_TRUE(data.has_value()) << error;
    EXPECT_EQ(*data, SAMPLE);

    Layout exact;
    // Equal to the number of skins in SAMPLE, so the array ends exactly where the list does.
    exact.capacity = 3;  // no spare slots at all
    const std::optional<PlayerData> full = DecodePlayerData(Bytes(Build(SAMPLE, exact)), error);
    ASSERT_TRUE(full.has_value()) << error;
    EXPECT_EQ(*full, SAMPLE);
}

TEST(PlayerDataFormat, RefusesGraphsOfTheWrongShape) {
    // Finds the object of a member of the root, for the cases below to change.
    const auto member = [](nrbf::Graph& graph, nrbf::Object& object, const char* name) -> Value& {
        // Returns a reference into the graph, so assigning to the result changes the stored value.
        // The lookup uses the member names in the class, so the name asked for must still be
        // there.
        return object.values[static_cast<std::size_t>(graph.ClassOf(object).MemberIndex(name))];
    };
    const auto list = [&](nrbf::Graph& graph) -> nrbf::Object& {
        return graph.objects[member(graph, graph.objects[graph.root], "currSkinData").object];
    };
    // "storage" is the name Build gives the list's array; element i of its values is skin i of
    // SAMPLE.
    const auto items = [&](nrbf::Graph& graph) -> nrbf::Object& {
        return graph.objects[member(graph, list(graph), "storage").object];
    };
    struct Case {
        const char* name;
        std::function<void(nrbf::Graph&)> alter;
        const char* error;
    };
    // The errors count positions from 0. For the gap, slot 1 of three is emptied; that alone could
    // pass for the end of the list, so the error names slot 2, the filled one after it.
    const Case cases[] = {
        {"root is a string", [](nrbf::Graph& g) { g.root = g.AddString("hello").object; },
         "the root is a string, not a PlayerData object"},
        {"stage of another type",
         [&](nrbf::Graph& g) {
             // The declared type and the value change together, so the graph stays consistent with
             // itself and can be written; the refusal is then the decoder's.
             g.classes[g.objects[g.root].classIndex].memberTypes[2] =
                 MemberType::Primitive(PrimitiveType::Int64);
             member(g, g.objects[g.root], "currStage") = Value::Primitive(PrimitiveType::Int64, 8);
         },
         "currStage is a Int64, not an Int32"},
        {"no coins",
         [](nrbf::Graph& g) { g.classes[g.objects[g.root].classIndex].memberNames[1] = "coins"; },
         "currCoin is missing"},
        {"list is null",
         [&](nrbf::Graph& g) { member(g, g.objects[g.root], "currSkinData") = Value::Null(); },
         "currSkinData is null, not a list"},
        {"list without an array",
         [&](nrbf::Graph& g) {
             g.classes[list(g).classIndex].memberTypes[1] = MemberType::String();
             // The right side of an assignment is evaluated first, so the reference on the left is
             // taken after AddString has added its object.
             member(g, list(g), "storage") = g.AddString("not an array");
         },
         "currSkinData has no element array"},
        {"a gap in the list", [&](nrbf::Graph& g) { items(g).values[1] = Value::Null(); },
         "currSkinData[2] follows an empty slot"},
        {"an element that is no skin",
         [&](nrbf::Graph& g) { items(g).values[0] = g.AddString("skin"); },
         "currSkinData[0] is a string, not a TempSkinData"},
        {"a name that is no string",
         [&](nrbf::Graph& g) {
             nrbf::Object& skin = g.objects[items(g).values[2].object];
             // The three skins share this class, and the other two still hold a string or null
             // here. Declaring Int32 would not fit them, so the member gets the default type
             // instead.
             g.classes[skin.classIndex].memberTypes[1] = MemberType();
             member(g, skin, "skinName") = Value::Int32(5);
         },
         "currSkinData[2].skinName is a Int32, not a string"},
        {"a trail flag that is no Boolean",
         [&](nrbf::Graph& g) {
             nrbf::Object& skin = g.objects[items(g).values[1].object];
             g.classes[skin.classIndex].memberTypes[0] = MemberType();  // shared: any value
             // The value 1 could pass for true, so this case shows that the decoder goes by the
             // stored type and does not convert.
             member(g, skin, "hasCustomTrail") = Value::Primitive(PrimitiveType::Byte, 1);
         },
         "currSkinData[1].hasCustomTrail is a Byte, not a Boolean"},
    };
    for (const Case& c : cases) {
        // Each case starts from a newly built graph, so one alteration cannot leak into the next.
        std::string error;
        EXPECT_FALSE(DecodePlayerData(Bytes(Build(SAMPLE, Layout(), c.alter)), error).has_value())
            << c.name;
        // The full text is compared, since a graph refused for another reason would also return no
        // value.
        EXPECT_EQ(error, c.error) << c.name;
    }
}

}  // namespace
