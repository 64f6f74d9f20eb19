/*
 * Keeps a material's properties in small lists of id and value pairs that are searched from the
 * front. Setters overwrite an existing pair or append one, so an id appears at most once in each
 * list, and getters fall back to a default. Create and Clone both go through the constructor,
 * which draws a fresh id.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {

// Counting starts at 1, so the first material does not share the 0 that DrawKey has by default.
std::uint32_t NextMaterialId() {
    static std::uint32_t next = 0;
    return ++next;
}

// The result points into the vector, so it holds only until a property is appended.
template <class Value>
Value* FindProperty(std::vector<std::pair<int, Value>>& properties, int id) {
    for (auto& [key, value] : properties) {
        if (key == id) return &value;
    }
    return nullptr;
}

template <class Value>
const Value* FindProperty(const std::vector<std::pair<int, Value>>& properties, int id) {
    for (const auto& [key, value] : properties) {
        if (key == id) return &value;
    }
    return nullptr;
}

}  // namespace

// Public so that std::make_shared can call it; the private Key type steers callers to Create.
Material::Material(Key, std::string materialName)
    : name(std::move(materialName)), id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::Create(std::string name) {
    return std::make_shared<Material>(Key{}, std::move(name));
}

const std::shared_ptr<Material>& Material::Default() {
    // Made on the first call and shared from then on, so a change to it shows wherever it is used.
    static const std::shared_ptr<Material> material = Create("Default");
    return material;
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = Create(name + " (Instance)");
    // Fields are copied one by one, so a new member must be added here too. The id is left out on
    // purpose, and the sprite itself is shared.
    copy->shader = shader;
    copy->blend = blend;
    copy->sprite = sprite;
    copy->colors_ = colors_;
    copy->floats_ = floats_;
    return copy;
}

void Material::SetColor(int id, glm::vec4 value) {
    if (glm::vec4* existing = FindProperty(colors_, id)) {
        *existing = value;
    } else {
        colors_.emplace_back(id, value);
    }
}

glm::vec4 Material::GetColor(int id) const {
    const glm::vec4* value = FindProperty(colors_, id);
    return value ? *value : glm::vec4(1.0f);
}

void Material::SetFloat(int id, float value) {
    if (float* existing = FindProperty(floats_, id)) {
        *existing = value;
    } else {
        floats_.emplace_back(id, value);
    }
}

float Material::GetFloat(int id) const {
    const float* value = FindProperty(floats_, id);
    return value ? *value : 0.0f;
}

// Tells a colour set to white from one never set, which GetColor reports alike.
bool Material::HasColor(int id) const {
    return FindProperty(colors_, id) != nullptr;
}

bool Material::HasFloat(int id) const {
    return FindProperty(floats_, id) != nullptr;
}

}  // namespace engine
