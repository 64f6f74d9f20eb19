#pragma once
// Data assets (clips, controllers, skeletons, materials, sprite sidecars, the game's own data)
// are JSON files read into plain definition structs through their Fields function, with the
// scene loader's checks and words: a missing required field, an unknown field or a value of
// the wrong kind is an error naming the file, the asset's kind and the field, never a silent
// default.
//
//   ClipData data;
//   if (!ReadData(text, "respack/anim/frog_jump.anim.json", "clip", data, &error)) ...
//   // "respack/anim/frog_jump.anim.json: clip field "curves[0].keys" is missing"
//
// A document is one JSON object; its keys are the struct's fields. What a Fields function cannot
// check by itself (a name another field must match) is checked after the read and reported in
// the same words with DataError.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

using DataFields = void (*)(void* target, FieldVisitor& visitor);

// Reads `text` (named `fileName` in messages) into `target` through `fields`. False, with the
// first problem in *error, when the text is not a JSON object of those fields.
bool ReadDataFields(std::string_view text, const std::string& fileName, std::string_view kind,
                    DataFields fields, void* target, std::string* error);

template <class T>
bool ReadData(std::string_view text, const std::string& fileName, std::string_view kind, T& out,
              std::string* error) {
    return ReadDataFields(
        text, fileName, kind,
        [](void* target, FieldVisitor& visitor) { static_cast<T*>(target)->Fields(visitor); }, &out,
        error);
}

// The whole file at `path` as bytes; nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

// ReadData on the file at `path`; a file that cannot be opened is "PATH: cannot be read".
template <class T>
bool ReadDataFile(const std::string& path, std::string_view kind, T& out, std::string* error) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    return ReadData(*text, path, kind, out, error);
}

// A problem found after the read, in the reader's words: FILE: KIND field "FIELD" PROBLEM.
std::string DataError(const std::string& fileName, std::string_view kind, std::string_view field,
                      std::string_view problem);

// "states[1]" and, with a field, "states[1].name": the paths DataError names.
std::string ElementPath(std::string_view array, std::size_t index, std::string_view field = {});

}  // namespace engine
