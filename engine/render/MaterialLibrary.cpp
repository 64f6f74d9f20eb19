/*
 * Turns JSON entries of the material archive into Material objects and caches them by name. Get
 * looks in the cache first and calls Load only on a miss; Load has ReadData fill a MaterialData,
 * then copies its values into a new Material. Changing the archive leaves the cache alone, so
 * names already asked for keep the material they have.
 */
#include "engine/render/MaterialLibrary.h"

#include "engine/assets/Archive.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {
namespace {

const EnumName<MaterialShader> SHADER_NAMES[] = {
    {MaterialShader::Standard, "Standard"},
    {MaterialShader::RadialFill, "RadialFill"},
};
const EnumName<BlendMode> BLEND_NAMES[] = {
    {BlendMode::Alpha, "Alpha"},
    {BlendMode::Additive, "Additive"},
    {BlendMode::Multiply, "Multiply"},
    {BlendMode::Opaque, "Opaque"},
};

}  // namespace

void MaterialData::Fields(FieldVisitor& f) {
    f.Optional("shader", shader, SHADER_NAMES);
    f.Optional("blend", blend, BLEND_NAMES);
    f.Optional("sprite", sprite);
    f.Optional("color", color);
    f.Optional("colors", colors);
    f.Optional("floats", floats);
}

MaterialLibrary::MaterialLibrary(SpriteLibrary& sprites) : sprites_(sprites) {}
MaterialLibrary::~MaterialLibrary() = default;

void MaterialLibrary::SetArchive(std::shared_ptr<const Archive> archive) {
    archive_ = std::move(archive);
}

// On failure the archive set before stays in use, because archive_ is replaced only after the new
// one has opened.
bool MaterialLibrary::Open(const std::string& path) {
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
    // The white fallback is cached too, so a failed name is logged once and not loaded again, even
    // after a later Open; Add can still replace it.
    materials_[name] = material;
    return material;
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material) return;
    // Replaces any entry of that name, while holders of the old material keep it. The key is read
    // before the pointer is moved from, since the move happens inside the assignment.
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
    MaterialData data;
    if (!ReadData(*text, entry, "material", data, error)) return nullptr;

    auto material = Material::Create(name);
    material->shader = data.shader;
    material->blend = data.blend;
    if (!data.sprite.empty()) material->sprite = sprites_.Get(data.sprite);
    // Set before the "colors" map, so a "_Color" listed there has the same id and wins over
    // "color".
    if (data.color) material->SetColor(Material::COLOR, *data.color);
    for (const auto& [property, color] : data.colors)
        material->SetColor(Material::PropertyToID(property), color);
    for (const auto& [property, value] : data.floats)
        material->SetFloat(Material::PropertyToID(property), value);
    return material;
}

}  // namespace engine
