/*
 * Builds trees of game objects from JSON and copies live trees, leaving both unactivated until a
 * later step wakes them. JSON objects are created depth first while their reference fields queue
 * up in a shared BuildContext, and the queue is resolved once the last object exists. Copying also
 * takes two passes: the objects and components are made first, then each component's fields run
 * through Capture and Replay, which turns references inside the tree towards the copy. Prefabs
 * keep a built tree in a scene of their own and are cloned from it, while scene files go through
 * SceneBuilder, either in one call or a few roots per step.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/DataReader.h"

// Sections: 1. reading fields from JSON  2. building objects from JSON  3. copying live
// objects  4. prefabs  5. scene files and background loads.

#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonReader_internal.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// ---- 1. Reading fields from JSON ----------------------------------------------------------------

using jsonread::Json;
using jsonread::JsonReader;
using jsonread::KindOf;

// Everything one build shares: where errors go, ids, references waiting for their targets.
struct BuildContext : jsonread::ReadErrors {
    // Filled from the "id" keys as objects are created and read by references that start with '#'.
    // One map serves the whole build, so an id has to be unique across all roots and not just
    // within one tree.
    std::unordered_map<std::string, GameObject*> ids;
    // A reference may name an object further down the file, so nothing is looked up until building
    // ends. The entries hold raw pointers to the ids they will fill, so the components built so
    // far must stay alive until ResolveReferences has run.
    std::vector<jsonread::PendingReference> references;
    int depth = 0;  // of the object being built; a root is 1
};

// ---- 2. Building objects from JSON --------------------------------------------------------------

const char* const OBJECT_KEYS[] = {"name",   "id",        "tag",        "layer",
                                   "active", "transform", "components", "children"};

// Declared ahead because it and BuildObjectAtNextLevel call each other.
GameObject* BuildObject(const Json& data, Transform* parent, Scene* scene,
                        const std::string& parentPath, BuildContext& context);

// One object of the tree; context.depth counts its level for the children's limit.
GameObject* BuildObjectAtNextLevel(const Json& data, Transform* parent, Scene* scene,
                                   const std::string& parentPath, BuildContext& context) {
    // Counting here rather than inside BuildObject keeps the depth balanced whichever of its many
    // early returns is taken.
    ++context.depth;
    GameObject* object = BuildObject(data, parent, scene, parentPath, context);
    --context.depth;
    return object;
}

// Returns null only when it fails before the object is created. After that a failure returns the
// half-filled object, which is already in the scene, so callers must test context.Failed() and not
// the pointer. Cleaning up is left to whoever owns the scene.
GameObject* BuildObject(const Json& data, Transform* parent, Scene* scene,
                        const std::string& parentPath, BuildContext& context) {
    if (!data.is_object()) {
        context.Fail(parentPath.empty() ? "(root)" : parentPath,
                     std::string("a child should be an object, not ") + KindOf(data));
        return nullptr;
    }
    auto nameIt = data.find("name");
    if (nameIt == data.end() || !nameIt->is_string()) {
        context.Fail(parentPath.empty() ? "(root)" : parentPath + "/?",
                     "an object needs a \"name\" string");
        return nullptr;
    }
    // Error messages name objects by this path: "Handle" under "Level/Door" becomes
    // "Level/Door/Handle", and a root is just its name.
    const std::string name = nameIt->get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Keys are checked before the object is created, so a misspelled one adds no object for this
    // entry.
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool known = false;
        for (const char* key : OBJECT_KEYS)
            known = known || it.key() == key;
        if (!known) {
            context.Fail(path, "unknown key \"" + it.key() + "\"");
            return nullptr;
        }
    }

    GameObject* object = GameObject::CreateUnactivated(name, parent, scene);
    // Reports a value of the wrong kind and hands the test result back, so each caller can return
    // at once on false.
    auto expect = [&](const char* key, bool ok, const char* kind) {
        if (!ok) context.Fail(path, std::string("\"") + key + "\" should be " + kind);
        return ok;
    };
    if (auto it = data.find("id"); it != data.end()) {
        if (!expect("id", it->is_string(), "a string")) return object;
        // emplace leaves an existing entry alone and reports false in second, which is how a
        // repeated id is noticed.
        if (!context.ids.emplace(it->get<std::string>(), object).second) {
            context.Fail(path, "id \"" + it->get<std::string>() + "\" is used twice");
            return object;
        }
    }
    if (auto it = data.find("tag"); it != data.end()) {
        if (!expect("tag", it->is_string(), "a string")) return object;
        object->tag = it->get<std::string>();
    }
    if (auto it = data.find("layer"); it != data.end()) {
        // The number must be written as an integer: 2 is accepted, but 2.0 is parsed as a
        // floating-point value and refused.
        if (!expect("layer", it->is_number_integer(), "an integer")) return object;
        object->layer = it->get<int>();
    }
    if (auto it = data.find("active"); it != data.end()) {
        if (!expect("active", it->is_boolean(), "a boolean")) return object;
        object->SetActive(it->get<bool>());
    }
    if (auto it = data.find("transform"); it != data.end()) {
        if (!expect("transform", it->is_object(), "an object")) return object;
        JsonReader(context, path, "Transform", &context.references).Read(*it, [&](FieldVisitor& f) {
            object->transform->Fields(f);
        });
        if (context.Failed()) return object;
    }
    if (auto it = data.find("components"); it != data.end()) {
        if (!expect("components", it->is_array(), "an array")) return object;
        for (const Json& entry : *it) {
            auto type = entry.is_object() ? entry.find("type") : entry.end();
            // The order of these tests matters: type is only dereferenced once the entry is known
            // to be an object that has the key.
            if (!entry.is_object() || type == entry.end() || !type->is_string()) {
                context.Fail(path, "each component needs a \"type\" string");
                return object;
            }
            const std::string typeName = type->get<std::string>();
            const ComponentRegistry::TypeInfo* info = ComponentRegistry::Global().Find(typeName);
            if (!info) {
                context.Fail(path, "unknown component type \"" + typeName + "\"");
                return object;
            }
            // The object already has its Transform, filled above from the "transform" key, so an
            // entry in this list would describe it a second time.
            if (info->isTransform) {
                context.Fail(path, "the Transform is given as \"transform\", not as a component");
                return object;
            }
            Component* component = info->add(*object);
            // A behaviour may start switched off: "enabled": false (a trigger that an
            // animation switches on, say).
            if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
                // Only a Behaviour can be switched off, so the cast gives null for other
                // components and the key becomes an error, even when its value is true.
                auto* behaviour = dynamic_cast<Behaviour*>(component);
                if (!behaviour) {
                    context.Fail(path, typeName + " field \"enabled\": " + typeName +
                                           " is not a behaviour and cannot be switched off");
                    return object;
                }
                if (!enabled->is_boolean()) {
                    context.Fail(path, typeName + " field \"enabled\" should be a boolean, not " +
                                           KindOf(*enabled));
                    return object;
                }
                behaviour->SetEnabled(enabled->get<bool>());
            }
            // Both skipped keys were dealt with above. Without them in the list the reader would
            // report them as keys that match no field.
            JsonReader(context, path, typeName, &context.references)
                .Read(entry, [&](FieldVisitor& f) { info->fields(*component, f); },
                      {"type", "enabled"});
            if (context.Failed()) return object;
        }
    }
    if (auto it = data.find("children"); it != data.end()) {
        if (!expect("children", it->is_array(), "an array")) return object;
        // An object at the deepest level may exist and may even carry an empty "children" array,
        // but no entries in it. With a limit of 3, a root (1), its child (2) and its grandchild
        // (3) are accepted, and a child of that grandchild is refused. The limit also bounds the
        // recursion.
        if (!it->empty() && context.depth >= MAX_OBJECT_DEPTH) {
            context.Fail(path, "children nest deeper than the " + std::to_string(MAX_OBJECT_DEPTH) +
                                   " levels an object may have");
            return object;
        }
        for (const Json& child : *it) {
            BuildObjectAtNextLevel(child, object->transform, scene, path, context);
            if (context.Failed()) return object;
        }
    }
    return object;
}

// Fills every pending reference; `find` maps a path to an object.
template <class Find>
void ResolveReferences(BuildContext& context, Find&& find) {
    // A path starting with '#' is looked up among the ids, so "#door" finds the object whose "id"
    // is "door". Other paths go to `find`, which differs for prefabs and scenes. The first
    // reference that fails ends the loop.
    for (const jsonread::PendingReference& ref : context.references) {
        if (context.Failed()) return;
        GameObject* target = nullptr;
        if (ref.path[0] == '#') {
            auto it = context.ids.find(ref.path.substr(1));
            target = it == context.ids.end() ? nullptr : it->second;
        } else {
            target = find(ref.path);
        }
        if (!target) {
            // Written straight to the error instead of through Fail, because ref.where already
            // contains the object path.
            context.error = context.fileName + ": reference " + ref.where + " to \"" + ref.path +
                            "\": no such object";
            return;
        }
        // Finding the object is not enough: FromObject picks the part of it the field wants and
        // gives null when the object has none.
        Object* resolved = ref.FromObject(*target);
        if (!resolved) {
            context.error = context.fileName + ": reference " + ref.where + " to \"" + ref.path +
                            "\": that object has no such " + ref.typeName;
            return;
        }
        *ref.id = resolved->Id();
    }
}

// ---- 3. Copying live objects --------------------------------------------------------------------

// std::monostate stands for an empty std::optional.
using Captured = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3,
                              glm::vec4, ObjectId>;

// Reads a component's fields into a flat list, in visiting order.
class Capture final : public FieldVisitor {
public:
    // No names are stored, so position is the only link between a value and its field. Replay must
    // meet the fields in exactly the order they were captured.
    std::vector<Captured> values;
    bool IsReading() const override { return false; }

protected:
    void Value(const char*, bool& v, bool) override { values.emplace_back(v); }
    void Value(const char*, int& v, bool) override { values.emplace_back(v); }
    void Value(const char*, float& v, bool) override { values.emplace_back(v); }
    void Value(const char*, std::string& v, bool) override { values.emplace_back(v); }
    void Value(const char*, glm::vec2& v, bool) override { values.emplace_back(v); }
    void Value(const char*, glm::vec3& v, bool) override { values.emplace_back(v); }
    void Value(const char*, glm::vec4& v, bool) override { values.emplace_back(v); }
    void Reference(const char*, const ReferenceSlot& slot, bool) override {
        // The id is stored as it stands in the original; translating it to the copy is left to
        // Replay.
        values.emplace_back(*slot.id);
    }
    int BeginArray(const char*, int size, bool) override {
        // The length goes in ahead of the elements, so an array of the floats 1.5 and 2.5 is
        // stored as 2, 1.5, 2.5. Structs add no entry of their own.
        values.emplace_back(size);
        return size;
    }
    void EndArray() override {}
    bool BeginStruct(const char*, bool) override { return true; }
    void EndStruct() override {}
    bool BeginMap(const char*, std::vector<std::string>& keys, bool) override {
        // The key count comes first, then the keys, then whatever values are visited next. The
        // keys "a" and "b" are stored as 2, "a", "b".
        values.emplace_back(static_cast<int>(keys.size()));
        for (const std::string& key : keys)
            values.emplace_back(key);
        return true;
    }
    void EndMap() override {}
    void Null(const char*, bool) override { values.emplace_back(std::monostate{}); }
};

// Writes a captured list into a component of the same type, remapping references.
class Replay final : public FieldVisitor {
public:
    // Keeps references to both arguments, so the list and the map must outlive the visitor, and
    // the list must not change while it is being replayed.
    Replay(const std::vector<Captured>& values,
           const std::unordered_map<std::uint32_t, ObjectId>& remap)
        : values_(values), remap_(remap) {}
    bool IsReading() const override { return true; }
    // Looks at the next entry without consuming it. Only an empty optional can be told apart;
    // anything else, and the end of the list, is Unknown.
    DataKind Peek(const char*) const override {
        const bool empty =
            next_ < values_.size() && std::holds_alternative<std::monostate>(values_[next_]);
        return empty ? DataKind::Null : DataKind::Unknown;
    }

protected:
    // Consumes one entry. If its type is not exactly T the target keeps its value but the position
    // still moves on, so later fields stay lined up. Past the end nothing changes.
    template <class T>
    void Take(T& v) {
        if (next_ < values_.size()) {
            if (const T* value = std::get_if<T>(&values_[next_])) v = *value;
            ++next_;
        }
    }
    void Value(const char*, bool& v, bool) override { Take(v); }
    void Value(const char*, int& v, bool) override { Take(v); }
    void Value(const char*, float& v, bool) override { Take(v); }
    void Value(const char*, std::string& v, bool) override { Take(v); }
    void Value(const char*, glm::vec2& v, bool) override { Take(v); }
    void Value(const char*, glm::vec3& v, bool) override { Take(v); }
    void Value(const char*, glm::vec4& v, bool) override { Take(v); }
    void Reference(const char*, const ReferenceSlot& slot, bool) override {
        // A reference to something inside the copied tree is turned to its copy, and one that
        // points outside keeps its target. If index 12 was copied to 40, a reference to 12 becomes
        // 40, while one to an uncopied 7 stays 7. The map is keyed by index alone, so an id that
        // no longer resolves is kept unchanged even if its index is in the map.
        ObjectId id;
        Take(id);
        auto it = remap_.find(id.index);
        *slot.id = (it != remap_.end() && Object::Resolve(id)) ? it->second : id;
    }
    int BeginArray(const char*, int, bool) override {
        int size = 0;
        Take(size);
        return size;
    }
    void EndArray() override {}
    bool BeginStruct(const char*, bool) override { return true; }
    void EndStruct() override {}
    bool BeginMap(const char*, std::vector<std::string>& keys, bool) override {
        // Mirrors Capture::BeginMap: the count is taken first, then that many keys, leaving the
        // position at the first value.
        int size = 0;
        Take(size);
        keys.assign(static_cast<std::size_t>(size), std::string());
        for (std::string& key : keys)
            Take(key);
        return true;
    }
    void EndMap() override {}
    // Steps over the placeholder that Capture stored; otherwise every later field would receive
    // its neighbour's value.
    void Null(const char*, bool) override { ++next_; }

private:
    const std::vector<Captured>& values_;
    const std::unordered_map<std::uint32_t, ObjectId>& remap_;
    std::size_t next_ = 0;
};

// One component still to be filled, with the function that visits its type's fields. The pointers
// own nothing, so both trees must stay in place until the second pass is over.
struct ClonePair {
    const Component* source;
    Component* copy;
    void (*fields)(Component&, FieldVisitor&);
};

// The first pass of a copy: creates the objects and components recursively, and records old-to-new
// ids in `remap` and the components to fill in `pairs`. No component fields are copied yet.
GameObject* CopyStructure(const GameObject& original, Transform* parent, Scene* scene,
                          std::unordered_map<std::uint32_t, ObjectId>& remap,
                          std::vector<ClonePair>& pairs) {
    GameObject* copy = GameObject::CreateUnactivated(original.name, parent, scene);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->SetActive(original.ActiveSelf());
    copy->transform->SetLocalPosition(original.transform->LocalPosition());
    copy->transform->SetLocalRotation(original.transform->LocalRotation());
    copy->transform->SetLocalScale(original.transform->LocalScale());
    // References can point to an object, its Transform or another component, so each of them gets
    // its own entry in the map.
    remap[original.Id().index] = copy->Id();
    remap[original.transform->Id().index] = copy->transform->Id();
    const ComponentRegistry& registry = ComponentRegistry::Global();
    for (const auto& component : original.Components()) {
        // The copy was created with its own Transform, whose position, rotation and scale were set
        // above.
        if (component.get() == original.transform) continue;
        const ComponentRegistry::TypeInfo* info = registry.TypeOf(*component);
        // Without type information there is no way to add the component or visit its fields. It
        // gets no entry in `remap` either, so a copied reference to it goes on pointing at the
        // original.
        if (!info) {
            LogWarning("copy of \"%s\": a component of an unregistered type is left out",
                       original.Path().c_str());
            continue;
        }
        Component* added = info->add(*copy);
        // The enabled state is carried over by hand, just as BuildObject reads it apart from the
        // fields. `added` comes from the source's own type information, so it is a Behaviour
        // whenever the source is.
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get())) {
            static_cast<Behaviour*>(added)->SetEnabled(behaviour->Enabled());
        }
        remap[component->Id().index] = added->Id();
        pairs.push_back({component.get(), added, info->fields});
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i) {
        CopyStructure(*original.Child(i), copy->transform, scene, remap, pairs);
    }
    return copy;
}

}  // namespace

// Fields are copied only after the whole structure exists, because a component may refer to one
// that is created later and `remap` has to be complete by then. The result is not activated; that
// is up to the caller.
GameObject* CloneUnactivated(const GameObject& original, Transform* parent, Scene* scene) {
    std::unordered_map<std::uint32_t, ObjectId> remap;
    std::vector<ClonePair> pairs;
    GameObject* copy = CopyStructure(original, parent, scene, remap, pairs);
    Capture capture;
    for (const ClonePair& pair : pairs) {
        capture.values.clear();
        // The visiting function takes a mutable component because it also serves reading. Capture
        // only copies values out, so the original is not changed.
        pair.fields(const_cast<Component&>(*pair.source), capture);
        Replay replay(capture.values, remap);
        pair.fields(*pair.copy, replay);
    }
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = CloneUnactivated(original, parent, nullptr);
    // Activation comes last, so the copy wakes with its fields and references already filled in.
    Runtime::Current().Activate(*copy);
    return copy;
}

// ---- 4. Prefabs ---------------------------------------------------------------------------------

std::unique_ptr<Prefab> Prefab::Parse(std::string_view json, const std::string& fileName,
                                      std::string* error) {
    auto data = jsonread::Parse(json, fileName, error);
    if (!data) return nullptr;
    auto prefab = std::make_unique<Prefab>(PassKey{});
    prefab->fileName_ = fileName;
    // The prefab's objects live in a scene of its own. When parsing fails, that scene goes away
    // with the prefab, so no separate clean-up of a half-built tree is needed.
    prefab->holder_ = std::make_unique<Scene>("prefab:" + fileName, -1);
    BuildContext context;
    context.fileName = fileName;
    prefab->root_ = BuildObjectAtNextLevel(*data, nullptr, prefab->holder_.get(), "", context);
    if (!context.Failed()) {
        GameObject* root = prefab->root_;
        // Paths in a prefab begin with the root's name. With a root called "Door", "Door" is the
        // root itself and "Door/Handle" looks for "Handle" below it, while "Lamp/Bulb" finds
        // nothing and is reported.
        ResolveReferences(context, [root](const std::string& path) -> GameObject* {
            const std::size_t slash = path.find('/');
            if (path.substr(0, slash) != root->name) return nullptr;
            return slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
        });
    }
    if (context.Failed()) {
        if (error) *error = context.error;
        return nullptr;
    }
    return prefab;
}

// Destroying holder_ needs the complete Scene type, which is included here.
Prefab::~Prefab() = default;

const std::string& Prefab::Name() const {
    // root_ is set in every prefab that Parse hands out, since a failed build returns null
    // instead.
    return root_->name;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    // The engine:: prefix is needed because the member's name hides the free function.
    return engine::Instantiate(*root_, parent);
}

// ---- 5. Scene files and background loads --------------------------------------------------------

namespace {

// Call Begin once and, if it succeeds, Build until it returns true. A false from Build means
// either that roots remain or that something failed; only a non-empty Error() tells the two apart.
class SceneBuilder {
public:
    explicit SceneBuilder(std::string fileName) { context_.fileName = std::move(fileName); }

    bool Begin(std::string_view json) {
        std::string error;
        auto data = jsonread::Parse(json, context_.fileName, &error);
        if (!data) return Fail(error);
        // contains has to come before the lookup, because operator[] on a mutable JSON object
        // would add the missing key.
        if (!data->is_object() || !data->contains("objects") || !(*data)["objects"].is_array()) {
            return Fail(context_.fileName +
                        ": a scene file is an object with an \"objects\" array");
        }
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (it.key() != "objects") {
                return Fail(context_.fileName + ": unknown key \"" + it.key() + "\"");
            }
        }
        // Kept in the builder because later Build calls go on reading from it.
        data_ = std::move(*data);
        return true;
    }

    // Builds up to `count` more roots; true once all are built and references resolved.
    bool Build(Scene& scene, std::size_t count) {
        const Json& objects = data_["objects"];
        // next_ survives between calls. With 10 roots and a count of 4, three calls build 4, 4 and
        // 2, and the third also resolves the references and returns true. A file with no roots is
        // done on the first call.
        for (std::size_t built = 0; built < count && next_ < objects.size(); ++built, ++next_) {
            BuildObjectAtNextLevel(objects[next_], nullptr, &scene, "", context_);
            if (context_.Failed()) return Fail(context_.error);
        }
        if (next_ < objects.size()) return false;
        // References may cross from one root to another, so they wait until the last root has been
        // built.
        ResolveReferences(context_, [&scene](const std::string& path) { return scene.Find(path); });
        if (context_.Failed()) return Fail(context_.error);
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& message) {
        // Keeps the first message and always returns false, so callers can write `return
        // Fail(...)`.
        if (error_.empty()) error_ = message;
        return false;
    }
    BuildContext context_;
    Json data_;
    std::size_t next_ = 0;
    std::string error_;
};

// A half-built scene is dropped whole; its objects never woke, so no callback runs.
void DropHalfBuilt(Scene& scene) {
    // Empties the scene completely, including roots that were there before the build began.
    while (scene.RootCount() > 0) {
        Runtime::Current().DestroyImmediate(scene.Root(scene.RootCount() - 1));
    }
}

// Roots built per frame while a scene loads in the background.
constexpr std::size_t ROOTS_PER_STEP = 4;

// Spreads one load over repeated Step calls: the first reads and parses the file, and each later
// one builds a few roots. A scene of 10 roots is finished by the fourth call. After a failure Step
// does nothing more and keeps returning false, so the caller has to check Error() as well as the
// result.
class FileSceneLoadJob final : public SceneLoadJob {
public:
    // builder_ is made from path_, not from the parameter, which has been moved from by then. This
    // relies on path_ being declared before builder_.
    explicit FileSceneLoadJob(std::string path) : path_(std::move(path)), builder_(path_) {}

    bool Step(Scene& scene) override {
        if (!error_.empty()) return false;
        if (!started_) {
            started_ = true;
            auto text = ReadWholeFile(path_);
            if (!text) {
                error_ = path_ + ": cannot be read";
                return false;
            }
            if (!builder_.Begin(*text)) error_ = builder_.Error();
            return false;
        }
        const bool done = builder_.Build(scene, ROOTS_PER_STEP);
        // Build's false could also mean that roots remain, so failure is read from the error text.
        if (!builder_.Error().empty()) {
            error_ = builder_.Error();
            DropHalfBuilt(scene);
        }
        return done;
    }
    const std::string& Error() const override { return error_; }

private:
    std::string path_;
    SceneBuilder builder_;
    bool started_ = false;
    std::string error_;
};

}  // namespace

bool BuildScene(std::string_view json, const std::string& fileName, Scene& scene,
                std::string* error) {
    SceneBuilder builder(fileName);
    // With no limit on the count one Build call covers every root, so a false here can only mean
    // failure.
    if (builder.Begin(json) && builder.Build(scene, SIZE_MAX)) return true;
    if (error) *error = builder.Error();
    DropHalfBuilt(scene);
    return false;
}

std::unique_ptr<SceneLoadJob> MakeSceneLoadJob(const std::string& filePath) {
    // The file is not opened yet; one that cannot be read shows up as an error at the first Step.
    return std::make_unique<FileSceneLoadJob>(filePath);
}

}  // namespace engine
