/*
 * Loads materials from JSON entries in an archive and keeps them by name. Get looks in the map
 * first and calls Load only for a name it has not seen; Load builds a material field by field and
 * gives up at the first bad one. Get then stores either that material or a plain replacement, so
 * later calls share the same object. Materials passed to Add go into the same map and are found
 * before the archive is consulted.
 */
#include "engine/render/MaterialLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Whole numbers and fractions both count as numbers. `out` may be partly written on failure: [1,
// 0.5, "x", 1] sets two components and then returns false, so callers must drop it.
bool ReadColor(const Json& value, glm::vec4& out) {
    if (!value.is_array() || value.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) return false;
        out[static_cast<int>(i)] = value[i].get<float>();
    }
    return true;
}

}  // namespace

MaterialLibrary::MaterialLibrary(SpriteLibrary& sprites) : sprites_(sprites) {}
MaterialLibrary::~MaterialLibrary() = default;

// Materials already in the map stay as they are; the new archive serves only names not yet stored.
void MaterialLibrary::SetArchive(std::shared_ptr<const Archive> archive) {
    archive_ = std::move(archive);
}

bool MaterialLibrary::Open(const std::string& path) {
    // Opened into a local first, so a failure leaves the current archive in use.
    std::shared_ptr<const Archive> archive = Archive::Open(path);
    if (!archive) return false;
    archive_ = std::move(archive);
    return true;
}

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name) {
    if (auto found = materials_.find(name); found != materials_.end()) return found->second;
    std::string error;
    std::shared_ptr<Material> material = Load(name, &error);
    if (!material) {
        LogError("material '%s' from %s: %s; using plain white", name.c_str(),
                 archive_ ? archive_->Path().c_str() : "no material archive", error.c_str());
        material = Material::Create(name);
    }
    // The replacement is stored as well, so a broken name is neither loaded nor logged again, even
    // after the archive changes.
    materials_[name] = material;
    return material;
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material) return;
    // std::move is only a cast here: the name is read before the assignment empties the pointer.
    // An entry of the same name is replaced, while holders of the old material keep it.
    materials_[material->name] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Load(const std::string& name, std::string* error) {
    if (!archive_) {
        *error = "the material is not loaded";
        return nullptr;
    }
    const std::string entry = name + ".json";
    if (!archive_->FindEntry(entry)) {
        *error = "there is no " + entry;
        return nullptr;
    }
    auto text = archive_->LoadText(entry);
    if (!text) {
        *error = entry + " cannot be read";
        return nullptr;
    }
    // The last argument turns exceptions off, so malformed text gives a discarded value that the
    // next line tests.
    const Json data = Json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        *error = entry + " is not a JSON object";
        return nullptr;
    }
    // Returns nullptr so that a caller can report and leave in one statement; the half-built
    // material is released on the way out.
    auto fieldError = [&](const std::string& field, const char* expected) {
        *error = entry + ": field \"" + field + "\" must be " + expected;
        return nullptr;
    };

    auto material = Material::Create(name);
    // operator[] on a const object requires the key to exist, so each optional field is tested
    // with contains first.
    if (data.contains("shader")) {
        const Json& shader = data["shader"];
        // A JSON value of another type never equals a string, so a number or null here ends in the
        // field error without a type check.
        if (shader == "Standard") {
            material->shader = MaterialShader::Standard;
        } else if (shader == "RadialFill") {
            material->shader = MaterialShader::RadialFill;
        } else {
            return fieldError("shader", "\"Standard\" or \"RadialFill\"");
        }
    }
    if (data.contains("blend")) {
        const Json& blend = data["blend"];
        if (blend == "Alpha") {
            material->blend = BlendMode::Alpha;
        } else if (blend == "Additive") {
            material->blend = BlendMode::Additive;
        } else if (blend == "Multiply") {
            material->blend = BlendMode::Multiply;
        } else if (blend == "Opaque") {
            material->blend = BlendMode::Opaque;
        } else {
            return fieldError("blend", "\"Alpha\", \"Additive\", \"Multiply\" or \"Opaque\"");
        }
    }
    if (data.contains("sprite")) {
        // get<std::string> would throw on another type; checking first turns that into an ordinary
        // load error.
        if (!data["sprite"].is_string()) return fieldError("sprite", "a sprite name");
        material->sprite = sprites_.Get(data["sprite"].get<std::string>());
    }
    if (data.contains("color")) {
        glm::vec4 color;
        if (!ReadColor(data["color"], color)) return fieldError("color", "[r, g, b, a]");
        material->SetColor(Material::COLOR, color);
    }
    // Read after "color", so a "_Color" listed here replaces the value set above.
    if (data.contains("colors")) {
        if (!data["colors"].is_object()) return fieldError("colors", "an object of colours");
        for (const auto& [property, value] : data["colors"].items()) {
            glm::vec4 color;
            if (!ReadColor(value, color)) return fieldError("colors." + property, "[r, g, b, a]");
            material->SetColor(Material::PropertyToID(property), color);
        }
    }
    if (data.contains("floats")) {
        if (!data["floats"].is_object()) return fieldError("floats", "an object of numbers");
        // Names are hashed to the ids the getters use, so "_Progress" here sets what
        // GetFloat(Material::PROGRESS) returns. Spelling and case must match exactly.
        for (const auto& [property, value] : data["floats"].items()) {
            if (!value.is_number()) return fieldError("floats." + property, "a number");
            material->SetFloat(Material::PropertyToID(property), value.get<float>());
        }
    }
    return material;
}

}  // namespace engine
