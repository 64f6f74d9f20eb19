/*
 * Turns JSON text into a plain struct by parsing it and running the struct's field function
 * against a reader placed on the root object. Parse errors and field errors leave the same way, as
 * false with one message, and the string helpers word later checks to match.
 */
#include "engine/assets/DataReader.h"

#include "engine/assets/JsonReader_internal.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ReadDataFields(std::string_view text, const std::string& fileName, std::string_view kind,
                    DataFields fields, void* target, std::string* error) {
    std::string parseError;
    const std::optional<jsonread::Json> document = jsonread::Parse(text, fileName, &parseError);
    if (!document) {
        if (error) *error = parseError;
        return false;
    }
    jsonread::ReadErrors errors;
    errors.fileName = fileName;
    if (!document->is_object()) {
        errors.Fail("", std::string("a ") + std::string(kind) + " should be a JSON object, not " +
                            jsonread::KindOf(*document));
    } else {
        // The null reference list makes any reference field an error in a data asset. The kind
        // becomes the prefix of field messages, as in "clip field ...".
        jsonread::JsonReader(errors, "", std::string(kind), nullptr)
            .Read(*document, [&](FieldVisitor& visitor) { fields(target, visitor); });
    }
    // On failure the target may be partly filled: fields read before the first problem keep their
    // new values.
    if (errors.Failed()) {
        if (error) *error = errors.error;
        return false;
    }
    return true;
}

std::string DataError(const std::string& fileName, std::string_view kind, std::string_view field,
                      std::string_view problem) {
    return fileName + ": " + std::string(kind) + " field \"" + std::string(field) + "\" " +
           std::string(problem);
}

std::string ElementPath(std::string_view array, std::size_t index, std::string_view field) {
    std::string path(array);
    path.append("[").append(std::to_string(index)).append("]");
    if (!field.empty()) path.append(".").append(field);
    return path;
}

}  // namespace engine
