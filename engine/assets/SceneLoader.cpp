#include "engine/assets/SceneLoader.h"

// Sections: 1. reading fields from JSON  2. building objects from JSON  3. copying live
// objects  4. prefabs  5. scene files and background loads.

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// ---- 1. Reading fields from JSON ----------------------------------------------------------------

struct PendingReference {
    ObjectId* id;
    Object* (*FromObject)(GameObject&);
    const char* typeName;
    std::string path;
    std::string where;  // object path and field, for messages
};

// Everything one build shares: where errors go, ids, references waiting for their targets.
struct BuildContext {
    std::string fileName;
    std::string error;
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<PendingReference> references;
    int depth = 0;  // of the object being built; a root is 1

    bool Failed() const { return !error.empty(); }
    void Fail(const std::string& objectPath, const std::string& message) {
        if (error.empty()) error = fileName + ": object \"" + objectPath + "\": " + message;
    }
};

const char* KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

bool ParseHexColour(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned value[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string pair = text.substr(1 + i * 2, 2);
        char* end = nullptr;
        value[i] = static_cast<unsigned>(std::strtoul(pair.c_str(), &end, 16));
        if (end != pair.c_str() + 2) return false;
    }
    out = glm::vec4(value[0], value[1], value[2], value[3]) / 255.0f;
    return true;
}

class JsonReader final : public FieldVisitor {
public:
    JsonReader(BuildContext& context, std::string objectPath, std::string component)
        : context_(context), objectPath_(std::move(objectPath)), component_(std::move(component)) {}

    // Reads one component's fields from its JSON object ("type" is skipped). A behaviour may
    // start switched off: "enabled": false (a trigger that an animation switches on, say).
    void ReadComponent(const Json& object, Component& target,
                       void (*fields)(Component&, FieldVisitor&)) {
        frames_.push_back({&object, 0, {}, ""});
        frames_.back().used.push_back("type");
        if (object.contains("enabled")) {
            auto* behaviour = dynamic_cast<Behaviour*>(&target);
            if (!behaviour) {
                Fail(std::string("field \"enabled\": ") + component_ +
                     " is not a behaviour and cannot be switched off");
                frames_.pop_back();
                return;
            }
            bool enabled = true;
            Value("enabled", enabled, false);
            behaviour->SetEnabled(enabled);
        }
        fields(target, *this);
        CheckUnused();
        frames_.pop_back();
    }
    void ReadTransform(const Json& object, Transform& target) {
        frames_.push_back({&object, 0, {}, ""});
        target.Fields(*this);
        CheckUnused();
        frames_.pop_back();
    }

    bool IsReading() const override { return true; }

protected:
    void Value(const char* name, bool& value, bool required) override {
        if (const Json* j = Next(name, required)) {
            if (!j->is_boolean()) return Wrong(name, "a boolean", *j);
            value = j->get<bool>();
        }
    }
    void Value(const char* name, int& value, bool required) override {
        if (const Json* j = Next(name, required)) {
            if (!j->is_number_integer()) return Wrong(name, "an integer", *j);
            const auto wide = j->get<long long>();
            if (wide < INT32_MIN || wide > INT32_MAX) return Wrong(name, "a 32-bit integer", *j);
            value = static_cast<int>(wide);
        }
    }
    void Value(const char* name, float& value, bool required) override {
        if (const Json* j = Next(name, required)) {
            if (!j->is_number()) return Wrong(name, "a number", *j);
            value = j->get<float>();
        }
    }
    void Value(const char* name, std::string& value, bool required) override {
        if (const Json* j = Next(name, required)) {
            if (!j->is_string()) return Wrong(name, "a string", *j);
            value = j->get<std::string>();
        }
    }
    void Value(const char* name, glm::vec2& value, bool required) override {
        Vector(name, &value.x, 2, required);
    }
    void Value(const char* name, glm::vec3& value, bool required) override {
        Vector(name, &value.x, 3, required);
    }
    void Value(const char* name, glm::vec4& value, bool required) override {
        const Json* j = Peek(name);
        if (j && j->is_string()) {  // colours may be written "#rrggbb" or "#rrggbbaa"
            Next(name, required);
            if (!ParseHexColour(j->get<std::string>(), value)) {
                Wrong(name, "a colour \"#rrggbb[aa]\" or [r, g, b, a]", *j);
            }
            return;
        }
        Vector(name, &value.x, 4, required);
    }
    void Reference(const char* name, const ReferenceSlot& slot, bool required) override {
        const Json* j = Next(name, required);
        if (!j) return;
        if (j->is_null()) {
            // Only a reference the component can do without may name nothing.
            if (required) return Wrong(name, "a path or \"#id\" (it is required)", *j);
            *slot.id = {};
            return;
        }
        if (!j->is_string() || j->get<std::string>().empty()) {
            return Wrong(name, required ? "a path or \"#id\"" : "a path or \"#id\" (or null)", *j);
        }
        context_.references.push_back({slot.id, slot.FromObject, slot.typeName,
                                       j->get<std::string>(),
                                       "from object \"" + objectPath_ + "\" " + component_ +
                                           " field \"" + Where(name) + "\""});
    }
    int BeginArray(const char* name, int, bool required) override {
        const Json* j = Next(name, required);
        if (!j) {
            if (!context_.Failed()) return -1;
            frames_.push_back({nullptr, 0, {}, ""});  // keep Begin/End balanced
            return 0;
        }
        if (!j->is_array()) {
            Wrong(name, "an array", *j);
            frames_.push_back({nullptr, 0, {}, ""});
            return 0;
        }
        frames_.push_back({j, 0, {}, Where(name)});
        return static_cast<int>(j->size());
    }
    void EndArray() override { frames_.pop_back(); }
    bool BeginStruct(const char* name, bool required) override {
        const Json* j = Next(name, required);
        if (!j) return false;
        if (!j->is_object()) {
            Wrong(name, "an object", *j);
            return false;
        }
        frames_.push_back({j, 0, {}, Where(name)});
        return true;
    }
    void EndStruct() override {
        CheckUnused();
        frames_.pop_back();
    }

private:
    struct Frame {
        const Json* node;
        std::size_t nextElement;
        std::vector<std::string> used;
        std::string where;
    };

    std::string Where(const char* name) const {
        const Frame& frame = frames_.back();
        std::string base = frame.where;
        if (name) return base.empty() ? name : base + "." + name;
        return base + "[" + std::to_string(frame.nextElement - 1) + "]";
    }

    // The JSON value for the next field without consuming it (null if absent).
    const Json* Peek(const char* name) const {
        const Frame& frame = frames_.back();
        if (!frame.node) return nullptr;
        if (!name) {
            return frame.nextElement < frame.node->size() ? &(*frame.node)[frame.nextElement]
                                                          : nullptr;
        }
        auto it = frame.node->find(name);
        return it == frame.node->end() ? nullptr : &*it;
    }

    const Json* Next(const char* name, bool required) {
        if (context_.Failed()) return nullptr;
        Frame& frame = frames_.back();
        if (!frame.node) return nullptr;
        if (!name) {
            if (frame.nextElement >= frame.node->size()) return nullptr;
            return &(*frame.node)[frame.nextElement++];
        }
        frame.used.emplace_back(name);
        auto it = frame.node->find(name);
        if (it == frame.node->end()) {
            if (required) Fail(std::string("field \"") + Where(name) + "\" is missing");
            return nullptr;
        }
        return &*it;
    }

    void Vector(const char* name, float* out, int size, bool required) {
        const Json* j = Next(name, required);
        if (!j) return;
        const std::string expected = "an array of " + std::to_string(size) + " numbers";
        if (!j->is_array() || static_cast<int>(j->size()) != size) return Wrong(name, expected, *j);
        for (int i = 0; i < size; ++i) {
            if (!(*j)[i].is_number()) return Wrong(name, expected, *j);
        }
        for (int i = 0; i < size; ++i)
            out[i] = (*j)[i].get<float>();
    }

    void Wrong(const char* name, const std::string& expected, const Json& got) {
        // Array elements were consumed already; name the element.
        Fail(std::string("field \"") + Where(name) + "\" should be " + expected + ", not " +
             KindOf(got));
    }

    void Fail(const std::string& message) {
        context_.Fail(objectPath_, (component_.empty() ? "" : component_ + " ") + message);
    }

    void CheckUnused() {
        if (context_.Failed()) return;
        const Frame& frame = frames_.back();
        for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
            bool known = false;
            for (const auto& used : frame.used)
                known = known || used == it.key();
            if (!known) {
                const std::string field =
                    frame.where.empty() ? it.key() : frame.where + "." + it.key();
                return Fail("has no field \"" + field + "\"");
            }
        }
    }

    BuildContext& context_;
    std::string objectPath_;
    std::string component_;
    std::vector<Frame> frames_;
};

// ---- 2. Building objects from JSON --------------------------------------------------------------

const char* const OBJECT_KEYS[] = {"name",   "id",        "tag",        "layer",
                                   "active", "transform", "components", "children"};

GameObject* BuildObject(const Json& data, Transform* parent, Scene* scene,
                        const std::string& parentPath, BuildContext& context);

// One object of the tree; context.depth counts its level for the children's limit.
GameObject* BuildObjectAtNextLevel(const Json& data, Transform* parent, Scene* scene,
                                   const std::string& parentPath, BuildContext& context) {
    ++context.depth;
    GameObject* object = BuildObject(data, parent, scene, parentPath, context);
    --context.depth;
    return object;
}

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
    const std::string name = nameIt->get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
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
    auto expect = [&](const char* key, bool ok, const char* kind) {
        if (!ok) context.Fail(path, std::string("\"") + key + "\" should be " + kind);
        return ok;
    };
    if (auto it = data.find("id"); it != data.end()) {
        if (!expect("id", it->is_string(), "a string")) return object;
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
        if (!expect("layer", it->is_number_integer(), "an integer")) return object;
        object->layer = it->get<int>();
    }
    if (auto it = data.find("active"); it != data.end()) {
        if (!expect("active", it->is_boolean(), "a boolean")) return object;
        object->SetActive(it->get<bool>());
    }
    if (auto it = data.find("transform"); it != data.end()) {
        if (!expect("transform", it->is_object(), "an object")) return object;
        JsonReader(context, path, "Transform").ReadTransform(*it, *object->transform);
        if (context.Failed()) return object;
    }
    if (auto it = data.find("components"); it != data.end()) {
        if (!expect("components", it->is_array(), "an array")) return object;
        for (const Json& entry : *it) {
            auto type = entry.is_object() ? entry.find("type") : entry.end();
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
            if (info->isTransform) {
                context.Fail(path, "the Transform is given as \"transform\", not as a component");
                return object;
            }
            Component* component = info->add(*object);
            JsonReader(context, path, typeName).ReadComponent(entry, *component, info->fields);
            if (context.Failed()) return object;
        }
    }
    if (auto it = data.find("children"); it != data.end()) {
        if (!expect("children", it->is_array(), "an array")) return object;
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
    for (const PendingReference& ref : context.references) {
        if (context.Failed()) return;
        GameObject* target = nullptr;
        if (ref.path[0] == '#') {
            auto it = context.ids.find(ref.path.substr(1));
            target = it == context.ids.end() ? nullptr : it->second;
        } else {
            target = find(ref.path);
        }
        if (!target) {
            context.error = context.fileName + ": reference " + ref.where + " to \"" + ref.path +
                            "\": no such object";
            return;
        }
        Object* resolved = ref.FromObject(*target);
        if (!resolved) {
            context.error = context.fileName + ": reference " + ref.where + " to \"" + ref.path +
                            "\": that object has no such " + ref.typeName;
            return;
        }
        *ref.id = resolved->Id();
    }
}

std::optional<Json> ParseJson(std::string_view text, const std::string& fileName,
                              std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        if (error) *error = fileName + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
}

// ---- 3. Copying live objects --------------------------------------------------------------------

using Captured =
    std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, ObjectId>;

// Reads a component's fields into a flat list, in visiting order.
class Capture final : public FieldVisitor {
public:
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
        values.emplace_back(*slot.id);
    }
    int BeginArray(const char*, int size, bool) override {
        values.emplace_back(size);
        return size;
    }
    void EndArray() override {}
    bool BeginStruct(const char*, bool) override { return true; }
    void EndStruct() override {}
};

// Writes a captured list into a component of the same type, remapping references.
class Replay final : public FieldVisitor {
public:
    Replay(const std::vector<Captured>& values,
           const std::unordered_map<std::uint32_t, ObjectId>& remap)
        : values_(values), remap_(remap) {}
    bool IsReading() const override { return true; }

protected:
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

private:
    const std::vector<Captured>& values_;
    const std::unordered_map<std::uint32_t, ObjectId>& remap_;
    std::size_t next_ = 0;
};

struct ClonePair {
    const Component* source;
    Component* copy;
    void (*fields)(Component&, FieldVisitor&);
};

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
    remap[original.Id().index] = copy->Id();
    remap[original.transform->Id().index] = copy->transform->Id();
    const ComponentRegistry& registry = ComponentRegistry::Global();
    for (const auto& component : original.Components()) {
        if (component.get() == original.transform) continue;
        const ComponentRegistry::TypeInfo* info = registry.TypeOf(*component);
        if (!info) {
            LogWarning("copy of \"%s\": a component of an unregistered type is left out",
                       original.Path().c_str());
            continue;
        }
        Component* added = info->add(*copy);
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

GameObject* CloneUnactivated(const GameObject& original, Transform* parent, Scene* scene) {
    std::unordered_map<std::uint32_t, ObjectId> remap;
    std::vector<ClonePair> pairs;
    GameObject* copy = CopyStructure(original, parent, scene, remap, pairs);
    Capture capture;
    for (const ClonePair& pair : pairs) {
        capture.values.clear();
        pair.fields(const_cast<Component&>(*pair.source), capture);
        Replay replay(capture.values, remap);
        pair.fields(*pair.copy, replay);
    }
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = CloneUnactivated(original, parent, nullptr);
    Runtime::Current().Activate(*copy);
    return copy;
}

// ---- 4. Prefabs ---------------------------------------------------------------------------------

std::unique_ptr<Prefab> Prefab::Parse(std::string_view json, const std::string& fileName,
                                      std::string* error) {
    auto data = ParseJson(json, fileName, error);
    if (!data) return nullptr;
    auto prefab = std::make_unique<Prefab>(PassKey{});
    prefab->fileName_ = fileName;
    prefab->holder_ = std::make_unique<Scene>("prefab:" + fileName, -1);
    BuildContext context;
    context.fileName = fileName;
    prefab->root_ = BuildObjectAtNextLevel(*data, nullptr, prefab->holder_.get(), "", context);
    if (!context.Failed()) {
        GameObject* root = prefab->root_;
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

Prefab::~Prefab() = default;

const std::string& Prefab::Name() const {
    return root_->name;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    return engine::Instantiate(*root_, parent);
}

// ---- 5. Scene files and background loads --------------------------------------------------------

namespace {

class SceneBuilder {
public:
    explicit SceneBuilder(std::string fileName) { context_.fileName = std::move(fileName); }

    bool Begin(std::string_view json) {
        std::string error;
        auto data = ParseJson(json, context_.fileName, &error);
        if (!data) return Fail(error);
        if (!data->is_object() || !data->contains("objects") || !(*data)["objects"].is_array()) {
            return Fail(context_.fileName +
                        ": a scene file is an object with an \"objects\" array");
        }
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (it.key() != "objects") {
                return Fail(context_.fileName + ": unknown key \"" + it.key() + "\"");
            }
        }
        data_ = std::move(*data);
        return true;
    }

    // Builds up to `count` more roots; true once all are built and references resolved.
    bool Build(Scene& scene, std::size_t count) {
        const Json& objects = data_["objects"];
        for (std::size_t built = 0; built < count && next_ < objects.size(); ++built, ++next_) {
            BuildObjectAtNextLevel(objects[next_], nullptr, &scene, "", context_);
            if (context_.Failed()) return Fail(context_.error);
        }
        if (next_ < objects.size()) return false;
        ResolveReferences(context_, [&scene](const std::string& path) { return scene.Find(path); });
        if (context_.Failed()) return Fail(context_.error);
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& message) {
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
    while (scene.RootCount() > 0) {
        Runtime::Current().DestroyImmediate(scene.Root(scene.RootCount() - 1));
    }
}

// Roots built per frame while a scene loads in the background.
constexpr std::size_t ROOTS_PER_STEP = 4;

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileSceneLoadJob final : public SceneLoadJob {
public:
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
    if (builder.Begin(json) && builder.Build(scene, SIZE_MAX)) return true;
    if (error) *error = builder.Error();
    DropHalfBuilt(scene);
    return false;
}

std::unique_ptr<SceneLoadJob> MakeSceneLoadJob(const std::string& filePath) {
    return std::make_unique<FileSceneLoadJob>(filePath);
}

}  // namespace engine
