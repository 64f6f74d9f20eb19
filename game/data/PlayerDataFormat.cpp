/*
 * Translates PlayerData to and from an NRBF object graph; the nrbf library turns that graph into
 * bytes and back. Encoding registers three classes, then builds from the leaves up: names, skins,
 * element array, list, root. Decoding walks the other way from the root and stops at the first
 * field that does not fit, leaving its path and the reason in the error string. Member names
 * written by the encoder must stay equal to those the decoder looks up.
 */
#include "game/data/PlayerDataFormat.h"

#include <unordered_map>

#include "engine/serialization/Nrbf.h"

namespace nrbf = engine::nrbf;

namespace {

// The platform's generic list: its element array (sized to the capacity), its count and its
// change counter. A list filled by appending starts at 4 slots and doubles when full.
constexpr const char* LIST_ITEMS = "_items";
constexpr const char* LIST_SIZE = "_size";
constexpr const char* LIST_VERSION = "_version";

// Smallest of 4, 8, 16 and so on that holds the count: 3 skins give 4, 5 give 8, and 8 still give
// 8. An empty list gets no slots at all.
std::int32_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < count)
        capacity *= 2;
    return static_cast<std::int32_t>(capacity);
}

// Used both as the list class's own name and as the declared type of the root's currSkinData
// member, so the two cannot drift apart.
std::string ListTypeName() {
    return std::string("System.Collections.Generic.List`1[[TempSkinData, ") + PLAYER_DATA_LIBRARY +
           "]]";
}

// Words for what was found in place of the expected value, phrased to fit after "is" in the
// decoder's messages.
std::string Describe(const nrbf::Graph& graph, const nrbf::Value& value) {
    switch (value.kind) {
        case nrbf::Value::Kind::Null:
            return "null";
        case nrbf::Value::Kind::Primitive:
            return std::string("a ") + nrbf::PrimitiveTypeName(value.type);
        case nrbf::Value::Kind::Reference:
            break;
    }
    // Nulls and primitives have returned by now, so value.object is an index into the graph's
    // objects.
    const nrbf::Object& object = graph.objects[value.object];
    switch (object.kind) {
        case nrbf::ObjectKind::String:
            return "a string";
        case nrbf::ObjectKind::Array:
            return "an array";
        case nrbf::ObjectKind::Class:
            return "an object of class \"" + graph.ClassOf(object).name + "\"";
    }
    return "something else";
}

// Reads the fields of the saved graph, naming the path of the field at fault.
class Decoder {
public:
    explicit Decoder(const nrbf::Graph& graph) : graph(graph) {}

    // The reads are joined with ||, so the first failure skips the rest and its message is the one
    // returned. The half-filled data is dropped.
    std::optional<PlayerData> Run(std::string& error) {
        const nrbf::Object& root = graph.objects[graph.root];
        if (root.kind != nrbf::ObjectKind::Class) {
            error = "the root is " + Describe(graph, nrbf::Value::Reference(graph.root)) +
                    ", not a PlayerData object";
            return std::nullopt;
        }
        PlayerData data;
        if (!Int32(root, "currStage", "currStage", data.currStage, error) ||
            !Int32(root, "currCoin", "currCoin", data.currCoin, error) ||
            !Skins(root, data.currSkinData, error)) {
            return std::nullopt;
        }
        return data;
    }

private:
    // `member` is the name looked up in the object, while `path` is only for the message, for
    // example "skinIdx" against "currSkinData[2].skinIdx". A member that is present but null is
    // returned as a value, not reported as missing.
    const nrbf::Value* Field(const nrbf::Object& object, const char* member,
                             const std::string& path, std::string& error) {
        const nrbf::Value* value = graph.Member(object, member);
        if (value == nullptr) error = path + " is missing";
        return value;
    }

    bool Int32(const nrbf::Object& object, const char* member, const std::string& path,
               std::int32_t& out, std::string& error) {
        const nrbf::Value* value = Field(object, member, path, error);
        if (value == nullptr) return false;
        // The type must match exactly; an integer stored in another width is refused rather than
        // converted.
        if (!value->Is(nrbf::PrimitiveType::Int32)) {
            error = path + " is " + Describe(graph, *value) + ", not an Int32";
            return false;
        }
        out = static_cast<std::int32_t>(value->AsSigned());
        return true;
    }

    bool Skins(const nrbf::Object& root, std::vector<TempSkinData>& out, std::string& error) {
        const nrbf::Value* list = Field(root, "currSkinData", "currSkinData", error);
        if (list == nullptr) return false;
        const nrbf::Object* listObject = graph.Find(*list);
        if (listObject == nullptr || listObject->kind != nrbf::ObjectKind::Class) {
            error = "currSkinData is " + Describe(graph, *list) + ", not a list";
            return false;
        }
        // The list's element array is its one member that refers to an array.
        const nrbf::Object* items = nullptr;
        // Goes by the kind of the target and not by member names. Counters and nulls are passed
        // over; a second array would make the choice ambiguous, so it fails.
        for (const nrbf::Value& value : listObject->values) {
            const nrbf::Object* target = graph.Find(value);
            if (target == nullptr || target->kind != nrbf::ObjectKind::Array) continue;
            if (items != nullptr) {
                error = "currSkinData has more than one array member";
                return false;
            }
            items = target;
        }
        if (items == nullptr) {
            error = "currSkinData has no element array";
            return false;
        }
        if (items->lengths.size() != 1) {
            error = "currSkinData's element array has " + std::to_string(items->lengths.size()) +
                    " dimensions, not 1";
            return false;
        }
        // The owned skins fill the array from the start; the slots after them are null.
        std::size_t count = 0;
        // The length comes from the leading non-null slots; the size stored in the list is not
        // consulted. Five skins in an array of 8 give a count of 5.
        while (count < items->values.size() && !items->values[count].IsNull())
            ++count;
        // Rejects a gap instead of dropping what follows it: with skin, null, skin the count is 1
        // and the error names index 2.
        for (std::size_t i = count; i < items->values.size(); ++i) {
            if (!items->values[i].IsNull()) {
                error = "currSkinData[" + std::to_string(i) + "] follows an empty slot";
                return false;
            }
        }
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string path = "currSkinData[" + std::to_string(i) + "]";
            const nrbf::Object* skin = graph.Find(items->values[i]);
            if (skin == nullptr || skin->kind != nrbf::ObjectKind::Class) {
                error = path + " is " + Describe(graph, items->values[i]) + ", not a TempSkinData";
                return false;
            }
            // Appended only after all three fields are read. A failure can leave earlier records
            // in `out`, which does no harm because Run then returns nothing.
            TempSkinData record;
            if (!Int32(*skin, "skinIdx", path + ".skinIdx", record.skinIdx, error) ||
                !Name(*skin, path + ".skinName", record.skinName, error) ||
                !Flag(*skin, path + ".hasCustomTrail", record.hasCustomTrail, error)) {
                return false;
            }
            out.push_back(std::move(record));
        }
        return true;
    }

    bool Name(const nrbf::Object& skin, const std::string& path, std::optional<std::string>& out,
              std::string& error) {
        const nrbf::Value* value = Field(skin, "skinName", path, error);
        if (value == nullptr) return false;
        // A null name is valid and leaves `out` at nullopt; a missing skinName member has already
        // failed above.
        if (value->IsNull()) return true;
        const nrbf::Object* text = graph.Find(*value);
        if (text == nullptr || text->kind != nrbf::ObjectKind::String) {
            error = path + " is " + Describe(graph, *value) + ", not a string";
            return false;
        }
        out = text->text;
        return true;
    }

    bool Flag(const nrbf::Object& skin, const std::string& path, bool& out, std::string& error) {
        const nrbf::Value* value = Field(skin, "hasCustomTrail", path, error);
        if (value == nullptr) return false;
        if (!value->Is(nrbf::PrimitiveType::Boolean)) {
            error = path + " is " + Describe(graph, *value) + ", not a Boolean";
            return false;
        }
        // Any nonzero bit pattern counts as true.
        out = value->bits != 0;
        return true;
    }

    // Held by reference: the graph must outlive the decoder. DecodePlayerData keeps it in a local
    // for the whole call.
    const nrbf::Graph& graph;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePlayerData(const PlayerData& data,
                                                          std::string& error) {
    nrbf::Graph graph;
    // Member names, member types and the values later passed to AddClassObject are matched by
    // position. Adding or moving a field means changing all three in the same order.
    const std::uint32_t playerClass =
        graph.AddClass({"PlayerData",
                        PLAYER_DATA_LIBRARY,
                        {"currStage", "currCoin", "currSkinData"},
                        true,
                        {nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
                         nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
                         nrbf::MemberType::SystemClass(ListTypeName())}});
    const std::uint32_t listClass =
        graph.AddClass({ListTypeName(),
                        "",
                        {LIST_ITEMS, LIST_SIZE, LIST_VERSION},
                        true,
                        {nrbf::MemberType::Class("TempSkinData[]", PLAYER_DATA_LIBRARY),
                         nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
                         nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}});
    const std::uint32_t skinClass = graph.AddClass(
        {"TempSkinData",
         PLAYER_DATA_LIBRARY,
         {"skinIdx", "skinName", "hasCustomTrail"},
         true,
         {nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32), nrbf::MemberType::String(),
          nrbf::MemberType::Primitive(nrbf::PrimitiveType::Boolean)}});

    // Equal names become one string object, written once and referenced after.
    std::unordered_map<std::string, nrbf::Value> names;
    // Sized to the capacity, not the count: with 5 skins there are 8 slots, and the last three
    // keep their default value.
    std::vector<nrbf::Value> items(
        static_cast<std::size_t>(ListCapacity(data.currSkinData.size())));
    for (std::size_t i = 0; i < data.currSkinData.size(); ++i) {
        const TempSkinData& skin = data.currSkinData[i];
        // Keeps its default value when the skin has no name.
        nrbf::Value name;
        if (skin.skinName) {
            // Skins named A, B, A call AddString twice, and the third skin reuses the first value.
            // The emplace below changes nothing for a name already in the map.
            const auto found = names.find(*skin.skinName);
            name = found != names.end() ? found->second : graph.AddString(*skin.skinName);
            names.emplace(*skin.skinName, name);
        }
        items[i] = graph.AddClassObject(skinClass, {nrbf::Value::Int32(skin.skinIdx), name,
                                                    nrbf::Value::Boolean(skin.hasCustomTrail)});
    }
    // The array takes over the items, so the count below is taken from `data` again.
    const nrbf::Value array = graph.AddArray(
        nrbf::MemberType::Class("TempSkinData", PLAYER_DATA_LIBRARY), std::move(items));
    const auto count = static_cast<std::int32_t>(data.currSkinData.size());
    // Each append bumps the change counter once.
    const nrbf::Value list = graph.AddClassObject(
        listClass, {array, nrbf::Value::Int32(count), nrbf::Value::Int32(count)});
    // The root is stored as an object index, hence the .object at the end. It is added last
    // because its values include the list.
    graph.root = graph
                     .AddClassObject(playerClass, {nrbf::Value::Int32(data.currStage),
                                                   nrbf::Value::Int32(data.currCoin), list})
                     .object;
    return nrbf::Write(graph, error);
}

std::optional<PlayerData> DecodePlayerData(std::span<const std::uint8_t> bytes,
                                           std::string& error) {
    // Malformed bytes are reported by Read; a well-formed stream with the wrong content is
    // reported by the decoder.
    const std::optional<nrbf::Graph> graph = nrbf::Read(bytes, error);
    if (!graph) return std::nullopt;
    return Decoder(*graph).Run(error);
}
