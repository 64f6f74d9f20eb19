#pragma once
// Typed reads from one parsed JSON document for the animation data loaders (clips,
// controllers, skeletons). The first problem found is kept as "source: path: message", so a
// broken file is reported by name and field instead of throwing. Include only from .cpp files
// of this module: nlohmann-json stays out of the public headers.

#include <cmath>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine::animjson {

using Json = nlohmann::json;

class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Parses the whole text; false (with the error set) when it is not JSON or not an object.
    bool Parse(std::string_view text, Json& out) {
        out = Json::parse(text.begin(), text.end(), nullptr, false);
        if (out.is_discarded()) return Fail("", "not valid JSON");
        if (!out.is_object()) return Fail("", "the document must be a JSON object");
        return true;
    }

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Records the first problem only; always returns false so callers can `return Fail(...)`.
    bool Fail(const std::string& path, const std::string& message) {
        if (error_.empty()) error_ = source_ + (path.empty() ? "" : ": " + path) + ": " + message;
        return false;
    }

    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    static std::string Index(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

    // A finite number. Absent and optional: `out` keeps its value and the read succeeds.
    bool Number(const Json& object, const char* key, const std::string& path, float& out,
                bool required) {
        const Json* value = Find(object, key, path, required);
        if (!value) return !required;
        return NumberValue(*value, Join(path, key), out);
    }
    bool NumberValue(const Json& value, const std::string& path, float& out) {
        if (!value.is_number()) return Fail(path, "must be a number");
        const double number = value.get<double>();
        if (!std::isfinite(number)) return Fail(path, "must be a finite number");
        out = static_cast<float>(number);
        return true;
    }
    bool Integer(const Json& object, const char* key, const std::string& path, int& out,
                 bool required) {
        const Json* value = Find(object, key, path, required);
        if (!value) return !required;
        if (!value->is_number_integer()) return Fail(Join(path, key), "must be an integer");
        out = value->get<int>();
        return true;
    }
    bool Bool(const Json& object, const char* key, const std::string& path, bool& out,
              bool required) {
        const Json* value = Find(object, key, path, required);
        if (!value) return !required;
        if (!value->is_boolean()) return Fail(Join(path, key), "must be true or false");
        out = value->get<bool>();
        return true;
    }
    bool String(const Json& object, const char* key, const std::string& path, std::string& out,
                bool required) {
        const Json* value = Find(object, key, path, required);
        if (!value) return !required;
        if (!value->is_string()) return Fail(Join(path, key), "must be a string");
        out = value->get<std::string>();
        return true;
    }
    // [r, g, b] or [r, g, b, a], each a finite number.
    bool Color(const Json& object, const char* key, const std::string& path, glm::vec4& out,
               bool required) {
        const Json* value = Find(object, key, path, required);
        if (!value) return !required;
        const std::string here = Join(path, key);
        if (!value->is_array() || (value->size() != 3 && value->size() != 4)) {
            return Fail(here, "must be an array of 3 or 4 numbers");
        }
        glm::vec4 color(1.0f);
        for (std::size_t i = 0; i < value->size(); ++i) {
            if (!NumberValue((*value)[i], Index(here, i), color[static_cast<int>(i)])) return false;
        }
        out = color;
        return true;
    }
    // An array member; nullptr when absent (an error only if required) or not an array.
    const Json* Array(const Json& object, const char* key, const std::string& path, bool required) {
        const Json* value = Find(object, key, path, required);
        if (value && !value->is_array()) {
            Fail(Join(path, key), "must be an array");
            return nullptr;
        }
        return value;
    }
    const Json* Object(const Json& object, const char* key, const std::string& path,
                       bool required) {
        const Json* value = Find(object, key, path, required);
        if (value && !value->is_object()) {
            Fail(Join(path, key), "must be an object");
            return nullptr;
        }
        return value;
    }
    bool RequireObject(const Json& value, const std::string& path) {
        return value.is_object() || Fail(path, "must be an object");
    }

private:
    const Json* Find(const Json& object, const char* key, const std::string& path, bool required) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            if (required) Fail(Join(path, key), "is missing");
            return nullptr;
        }
        return &*it;
    }

    std::string source_;
    std::string error_;
};

}  // namespace engine::animjson
