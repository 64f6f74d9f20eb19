/*
 * Walks a parsed JSON document in step with a field function and copies the visited values into
 * the caller's variables. A stack of frames tracks the object or array being read: Next takes a
 * value from the top frame and records the key or moves the element position, and closing an
 * object reports keys that were not visited. The first problem is kept in the shared errors, after
 * which Next hands out nothing, so a field function can run to its end without checking. Named
 * references are not resolved here but queued in the caller's list.
 */
#include "engine/assets/JsonReader_internal.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine::jsonread {
namespace {

bool ParseHexColour(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 255, so a colour without it is opaque: "#ff8000" has three pairs and gives
    // about (1, 0.5, 0, 1). The output is written only after every pair has been read.
    unsigned value[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string pair = text.substr(1 + i * 2, 2);
        char* end = nullptr;
        value[i] = static_cast<unsigned>(std::strtoul(pair.c_str(), &end, 16));
        // Both characters must have been used as hex digits; "1g" stops after the first and is
        // refused.
        if (end != pair.c_str() + 2) return false;
    }
    out = glm::vec4(value[0], value[1], value[2], value[3]) / 255.0f;
    return true;
}

DataKind DataKindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return DataKind::Null;
        case Json::value_t::boolean:
            return DataKind::Bool;
        // The parser stores whole numbers in a signed or an unsigned form, and both count as
        // integers. A literal such as 3.0 is stored as a float and is a Number.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return DataKind::Integer;
        case Json::value_t::number_float:
            return DataKind::Number;
        case Json::value_t::string:
            return DataKind::String;
        case Json::value_t::array:
            return DataKind::Array;
        case Json::value_t::object:
            return DataKind::Object;
        default:
            return DataKind::Unknown;
    }
}

}  // namespace

const char* KindOf(const Json& value) {
    // By DataKind: Unknown, Absent, Null, Bool, Integer, Number, String, Array, Object.
    static const char* const NAMES[] = {"something else", "nothing",    "null",
                                        "a boolean",      "an integer", "a number",
                                        "a string",       "an array",   "an object"};
    // The table is indexed by the enum's number, so adding or moving a DataKind needs the same
    // change in NAMES.
    return NAMES[static_cast<int>(DataKindOf(value))];
}

std::optional<Json> Parse(std::string_view text, const std::string& fileName, std::string* error) {
    // Every exception of the parser: a number too large for a double is out_of_range, not a
    // parse_error, and must not escape the loader either.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = fileName + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
}

void ReadErrors::Fail(const std::string& objectPath, const std::string& message) {
    // The first problem wins. Later ones are often only its consequences and would hide the cause.
    if (!error.empty()) return;
    error = objectPath.empty() ? fileName + ": " + message
                               : fileName + ": object \"" + objectPath + "\": " + message;
}

JsonReader::JsonReader(ReadErrors& errors, std::string objectPath, std::string what,
                       std::vector<PendingReference>* references)
    : errors_(errors),
      objectPath_(std::move(objectPath)),
      what_(std::move(what)),
      references_(references) {}

// The names in skip count as used from the start, so Pop does not report them as unknown. The
// frame keeps a pointer to the object, which must outlive it.
void JsonReader::Push(const Json& object, std::initializer_list<const char*> skip) {
    frames_.emplace_back(&object);
    for (const char* key : skip)
        frames_.back().used.emplace_back(key);
}

void JsonReader::Pop() {
    // The check looks at the top frame, so it has to run before the pop.
    CheckUnused();
    frames_.pop_back();
}

DataKind JsonReader::Peek(const char* name) const {
    // Looking does not mark the name as used: a key that is peeked at but never visited is still
    // reported as unknown.
    const Json* value = Lookup(name);
    return value ? DataKindOf(*value) : DataKind::Absent;
}

void JsonReader::Invalid(const char* field, const std::string& problem) {
    if (errors_.Failed()) return;
    Fail("field \"" + Where(field) + "\" " + problem);
}

void JsonReader::Value(const char* name, bool& value, bool required) {
    if (const Json* j = Next(name, required)) {
        if (!j->is_boolean()) return Wrong(name, "a boolean", *j);
        value = j->get<bool>();
    }
}

void JsonReader::Value(const char* name, int& value, bool required) {
    if (const Json* j = Next(name, required)) {
        if (!j->is_number_integer()) return Wrong(name, "an integer", *j);
        // An unsigned value is compared as unsigned, because 18446744073709551615 read as a long
        // long would become -1 and pass the range test. 2147483647 is accepted and 2147483648 is
        // refused.
        if (j->is_number_unsigned()
                ? j->get<unsigned long long>() > INT32_MAX
                : j->get<long long>() < INT32_MIN || j->get<long long>() > INT32_MAX) {
            return Wrong(name, "a 32-bit integer", *j);
        }
        value = static_cast<int>(j->get<long long>());
    }
}

void JsonReader::Value(const char* name, float& value, bool required) {
    if (const Json* j = Next(name, required)) {
        // Integers are numbers too, so 3 serves as well as 3.0.
        if (!j->is_number()) return Wrong(name, "a number", *j);
        if (!std::isfinite(j->get<double>())) return Wrong(name, "a finite number", *j);
        value = j->get<float>();
    }
}

void JsonReader::Value(const char* name, std::string& value, bool required) {
    if (const Json* j = Next(name, required)) {
        if (!j->is_string()) return Wrong(name, "a string", *j);
        value = j->get<std::string>();
    }
}

void JsonReader::Value(const char* name, glm::vec2& value, bool required) {
    Vector(name, &value.x, 2, required);
}

void JsonReader::Value(const char* name, glm::vec3& value, bool required) {
    Vector(name, &value.x, 3, required);
}

void JsonReader::Value(const char* name, glm::vec4& value, bool required) {
    // Lookup, not Next, because the form must be known before the value is taken: Vector takes it
    // by itself, and taking it here as well would skip an element inside an array.
    const Json* j = Lookup(name);
    if (j && j->is_string()) {  // colours may be written "#rrggbb" or "#rrggbbaa"
        // Called for its effect only: it marks the key as used, or moves past the element so that
        // an error below names the right one.
        Next(name, required);
        if (!ParseHexColour(j->get<std::string>(), value)) {
            Wrong(name, "a colour \"#rrggbb[aa]\" or [r, g, b, a]", *j);
        }
        return;
    }
    Vector(name, &value.x, 4, required);
}

void JsonReader::Reference(const char* name, const ReferenceSlot& slot, bool required) {
    const Json* j = Next(name, required);
    if (!j) return;
    // Without a list there is nowhere to queue the name, so the field is refused even when its
    // value is null.
    if (!references_) {
        return Fail("field \"" + Where(name) + "\" is a reference, which only scenes and " +
                    "prefabs hold");
    }
    if (j->is_null()) {
        // Only a reference the component can do without may name nothing.
        if (required) return Wrong(name, "a path or \"#id\" (it is required)", *j);
        *slot.id = {};
        return;
    }
    if (!j->is_string() || j->get<std::string>().empty()) {
        return Wrong(name, required ? "a path or \"#id\"" : "a path or \"#id\" (or null)", *j);
    }
    // The slot is not filled here. Its pointer waits in the list with the text to resolve and a
    // description for messages, so the field must stay at the same address until the list is
    // worked through.
    references_->push_back(
        {slot.id, slot.FromObject, slot.typeName, j->get<std::string>(),
         "from object \"" + objectPath_ + "\" " + what_ + " field \"" + Where(name) + "\""});
}

int JsonReader::BeginArray(const char* name, int, bool required) {
    const Json* j = Next(name, required);
    if (!j) {
        // -1 means the array is absent without an error, and no frame was pushed, so EndArray must
        // not follow it. Every other result, 0 after an error included, has pushed a frame that
        // EndArray pops.
        if (!errors_.Failed()) return -1;
        frames_.emplace_back(nullptr);  // keeps Begin/End balanced
        return 0;
    }
    if (!j->is_array()) {
        Wrong(name, "an array", *j);
        frames_.emplace_back(nullptr);
        return 0;
    }
    // Built before the push, because Where works from the top frame; afterwards it would describe
    // a place inside the new, still unnamed one.
    const std::string where = Where(name);
    frames_.emplace_back(j);
    frames_.back().where = where;
    return static_cast<int>(j->size());
}

void JsonReader::EndArray() {
    // No check for unused keys here: the elements of an array have none, and elements left unread
    // are not an error.
    frames_.pop_back();
}

bool JsonReader::BeginStruct(const char* name, bool required) {
    return OpenStruct(name, required, false);
}

bool JsonReader::BeginStructOrArray(const char* name, bool required) {
    return OpenStruct(name, required, true);
}

bool JsonReader::OpenStruct(const char* name, bool required, bool arrayForm) {
    const Json* j = Next(name, required);
    // False means that no frame was pushed, so the matching End call must be left out.
    if (!j) return false;
    // In the array form fields are taken by position and their names serve only for messages: [1,
    // 2] gives 1 to the first field visited and 2 to the second.
    const bool positional = arrayForm && j->is_array();
    if (!j->is_object() && !positional) {
        Wrong(name, arrayForm ? "an object or an array" : "an object", *j);
        return false;
    }
    const std::string where = Where(name);
    frames_.emplace_back(j);
    frames_.back().where = where;
    frames_.back().positional = positional;
    return true;
}

void JsonReader::EndStruct() {
    Pop();
}

bool JsonReader::BeginMap(const char* name, std::vector<std::string>& keys, bool required) {
    const Json* j = Next(name, required);
    if (!j) return false;
    if (!j->is_object()) {
        Wrong(name, "an object", *j);
        return false;
    }
    // The caller's list is replaced only once the value has proved to be an object. Each key
    // handed out should then be visited, since EndMap reports the first unvisited one as an
    // unknown field.
    keys.clear();
    for (auto it = j->begin(); it != j->end(); ++it)
        keys.push_back(it.key());
    const std::string where = Where(name);
    frames_.emplace_back(j);
    frames_.back().where = where;
    return true;
}

void JsonReader::EndMap() {
    Pop();
}

void JsonReader::Null(const char* name, bool required) {
    if (const Json* j = Next(name, required); j && !j->is_null()) Wrong(name, "null", *j);
}

std::string JsonReader::Where(const char* name) const {
    const Frame& frame = frames_.back();
    const std::string& base = frame.where;
    if (name) return base.empty() ? name : base + "." + name;
    // Without a name this means the element just taken, hence the minus one. In "curves" after the
    // first element it gives "curves[0]"; a struct opened there passes that on as its base, and
    // its field "keys" becomes "curves[0].keys".
    return base + "[" + std::to_string(frame.nextElement - 1) + "]";
}

// The JSON value the next visit of `name` would read, without taking it (null if absent).
const Json* JsonReader::Lookup(const char* name) const {
    if (frames_.empty()) return nullptr;
    const Frame& frame = frames_.back();
    if (!frame.node) return nullptr;
    // In a positional frame the name plays no part in the search; the next element is the answer,
    // as it is for a nameless visit.
    if (!name || frame.positional) {
        return frame.nextElement < frame.node->size() ? &(*frame.node)[frame.nextElement] : nullptr;
    }
    auto it = frame.node->find(name);
    return it == frame.node->end() ? nullptr : &*it;
}

const Json* JsonReader::Next(const char* name, bool required) {
    if (errors_.Failed()) return nullptr;
    Frame& frame = frames_.back();
    if (!frame.node) return nullptr;
    if (!name || frame.positional) {
        // Counted even when the values have run out, so that the count is the number of fields
        // tried and not the number of values found.
        if (frame.positional) ++frame.fieldsVisited;
        if (frame.nextElement >= frame.node->size()) {
            // Running out is an error only for a named, required field. A nameless visit past the
            // end of an array just gets nothing.
            if (name && required) Fail("field \"" + Where(name) + "\" is missing");
            return nullptr;
        }
        return &(*frame.node)[frame.nextElement++];
    }
    // Recorded before the search, so an absent optional field is listed too. That does no harm:
    // the closing check only goes through keys the object has.
    frame.used.emplace_back(name);
    auto it = frame.node->find(name);
    if (it == frame.node->end()) {
        if (required) Fail("field \"" + Where(name) + "\" is missing");
        return nullptr;
    }
    return &*it;
}

void JsonReader::Vector(const char* name, float* out, int size, bool required) {
    const Json* j = Next(name, required);
    if (!j) return;
    const std::string expected = "an array of " + std::to_string(size) + " numbers";
    if (!j->is_array() || static_cast<int>(j->size()) != size) return Wrong(name, expected, *j);
    // Every element is checked before the first is written, so a bad one leaves the caller's
    // vector as it was. The error names the whole vector, not the element.
    for (int i = 0; i < size; ++i) {
        if (!(*j)[i].is_number() || !std::isfinite((*j)[i].get<double>()))
            return Wrong(name, expected, *j);
    }
    for (int i = 0; i < size; ++i)
        out[i] = (*j)[i].get<float>();
}

void JsonReader::Wrong(const char* name, const std::string& expected, const Json& got) {
    // Array elements were taken already; Where names the element.
    Fail("field \"" + Where(name) + "\" should be " + expected + ", not " + KindOf(got));
}

void JsonReader::Fail(const std::string& message) {
    // With "clip" as the kind, a message starts "clip field ..."; with none it starts at "field".
    errors_.Fail(objectPath_, (what_.empty() ? "" : what_ + " ") + message);
}

void JsonReader::CheckUnused() {
    // After an error Next stops recording names, so fields that are perfectly known would look
    // unused here.
    if (errors_.Failed()) return;
    const Frame& frame = frames_.back();
    if (!frame.node) return;
    if (frame.positional) {
        // For [1, 2, 3] read into two fields the position stops at 2 of 3, and the message says at
        // most 2 values, not 3. Too few values are no matter for this check; Next has already
        // reported a required field that found none.
        if (frame.nextElement < frame.node->size()) {
            Fail("field \"" + frame.where + "\" should have at most " +
                 std::to_string(frame.fieldsVisited) + " values, not " +
                 std::to_string(frame.node->size()));
        }
        return;
    }
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        bool known = false;
        for (const auto& used : frame.used)
            known = known || used == it.key();
        if (!known) {
            const std::string field = frame.where.empty() ? it.key() : frame.where + "." + it.key();
            // Only the first unknown key is reported, with its full path, such as
            // "curves[0].keyz".
            return Fail("has no field \"" + field + "\"");
        }
    }
}

}  // namespace engine::jsonread
