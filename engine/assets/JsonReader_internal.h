#pragma once
// The JSON side of the Fields visitor, shared by this module's loaders: scenes and prefabs
// (SceneLoader.cpp) and data assets (DataReader.cpp). Include only from .cpp files: nlohmann-json
// stays out of every public header.
//
// A read stops at the first problem and keeps it in ReadErrors, worded
//   FILE: object "PATH": WHAT field "FIELD" is missing        (a component of a scene object)
//   FILE: WHAT field "FIELD" should be a number, not a string  (a data asset)
// where WHAT is the component type or the asset's kind and FIELD the path below it
// ("curves[0].keys[1].value").

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace engine::jsonread {

using Json = nlohmann::json;

// "a string", "an array", ... for messages.
const char* KindOf(const Json& value);

// Parses a whole file; nothing, with "FILE: not valid JSON: ..." in *error, when it is not JSON.
std::optional<Json> Parse(std::string_view text, const std::string& fileName, std::string* error);

// A reference field read from a scene or prefab, waiting for every object to exist.
struct PendingReference {
    ObjectId* id;
    Object* (*FromObject)(GameObject&);
    const char* typeName;
    std::string path;
    std::string where;  // object path and field, for messages
};

// Where one read's first problem goes, with the file it is about.
struct ReadErrors {
    std::string fileName;
    std::string error;

    bool Failed() const { return !error.empty(); }
    // "FILE: object "PATH": MESSAGE", or "FILE: MESSAGE" when there is no object path.
    void Fail(const std::string& objectPath, const std::string& message);
};

class JsonReader final : public FieldVisitor {
public:
    // `what` names the thing read (a component type, an asset kind; may be empty). Reference
    // fields go to `references`; without it (data assets) they are an error.
    JsonReader(ReadErrors& errors, std::string objectPath, std::string what,
               std::vector<PendingReference>* references);

    // Reads `object`'s fields through `visitFields(FieldVisitor&)`; the keys in `skip` belong
    // to the caller ("type"), every other key must be a field.
    template <class VisitFields>
    void Read(const Json& object, VisitFields&& visitFields,
              std::initializer_list<const char*> skip = {}) {
        Push(object, skip);
        visitFields(static_cast<FieldVisitor&>(*this));
        Pop();
    }

    bool IsReading() const override { return true; }
    DataKind Peek(const char* name) const override;
    void Invalid(const char* field, const std::string& problem) override;

protected:
    void Value(const char* name, bool& value, bool required) override;
    void Value(const char* name, int& value, bool required) override;
    void Value(const char* name, float& value, bool required) override;
    void Value(const char* name, std::string& value, bool required) override;
    void Value(const char* name, glm::vec2& value, bool required) override;
    void Value(const char* name, glm::vec3& value, bool required) override;
    void Value(const char* name, glm::vec4& value, bool required) override;
    void Reference(const char* name, const ReferenceSlot& slot, bool required) override;
    int BeginArray(const char* name, int currentSize, bool required) override;
    void EndArray() override;
    bool BeginStruct(const char* name, bool required) override;
    bool BeginStructOrArray(const char* name, bool required) override;
    void EndStruct() override;
    bool BeginMap(const char* name, std::vector<std::string>& keys, bool required) override;
    void EndMap() override;
    void Null(const char* name, bool required) override;

private:
    struct Frame {
        explicit Frame(const Json* object) : node(object) {}
        const Json* node;
        std::size_t nextElement = 0;
        std::vector<std::string> used;
        std::string where;
        // A struct written as an array: its fields are the elements, in visiting order.
        bool positional = false;
        std::size_t fieldsVisited = 0;
    };

    void Push(const Json& object, std::initializer_list<const char*> skip);
    void Pop();
    std::string Where(const char* name) const;
    const Json* Lookup(const char* name) const;
    const Json* Next(const char* name, bool required);
    bool OpenStruct(const char* name, bool required, bool arrayForm);
    void Vector(const char* name, float* out, int size, bool required);
    void Wrong(const char* name, const std::string& expected, const Json& got);
    void Fail(const std::string& message);
    void CheckUnused();

    ReadErrors& errors_;
    std::string objectPath_;
    std::string what_;
    std::vector<PendingReference>* references_;
    std::vector<Frame> frames_;
};

}  // namespace engine::jsonread
