/*
 * Keeps the registry of live renderers and turns material names into shared materials. Names read
 * by Fields stay unresolved until a getter needs them and a RenderModule is current, whose library
 * then supplies the objects. materialNames_ and materials_ describe the same slots, and
 * materialsResolved_ tells whether the second can be used.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

std::uint64_t NextCreationOrder() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

Renderer::Renderer()
    : creationOrder_(NextCreationOrder()),
      runtime_(Runtime::HasCurrent() ? &Runtime::Current() : nullptr) {
    auto& registry = Registry();
    registryIndex_ = registry.size();
    registry.push_back(this);
}

Renderer::~Renderer() {
    auto& registry = Registry();
    Renderer* last = registry.back();
    // Fills the gap with the last entry, which takes constant time but changes the order: removing
    // index 0 of three puts the third there. The moved renderer must learn its new index, or its
    // own removal would hit the wrong entry.
    registry[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    registry.pop_back();
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

void Renderer::ResolveMaterials() const {
    if (materialsResolved_) return;
    RenderModule* module = RenderModule::Current();
    if (!module) return;  // names wait for a module; drawing uses the default meanwhile
    materials_.clear();
    for (const AssetName& name : materialNames_) {
        materials_.push_back(name.name.empty() ? Material::Default()
                                               : module->Materials().Get(name.name));
    }
    materialsResolved_ = true;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return SharedMaterialAt(0);
}

std::shared_ptr<Material> Renderer::SharedMaterialAt(int slot) const {
    ResolveMaterials();
    if (materials_.empty() || !materialsResolved_) return Material::Default();
    // Slots outside the range are limited: with 2 materials, -1 gives 0 and 5 gives 1. The empty
    // case has returned above, so size() - 1 cannot wrap.
    const std::size_t index =
        slot < 0 ? 0 : std::min(static_cast<std::size_t>(slot), materials_.size() - 1);
    return materials_[index] ? materials_[index] : Material::Default();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    ResolveMaterials();
    materialsResolved_ = true;
    if (materials_.empty()) materials_.resize(1);
    if (materialNames_.empty()) materialNames_.resize(1);
    // The name has to be read before the move below empties the pointer.
    materialNames_[0].name = material ? material->name : std::string();
    materials_[0] = std::move(material);
    ownMaterial_ = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materialNames_.clear();
    for (const auto& material : materials)
        materialNames_.push_back({material ? material->name : std::string()});
    materials_ = std::move(materials);
    materialsResolved_ = true;
    ownMaterial_ = false;
}

int Renderer::MaterialCount() const {
    ResolveMaterials();
    return static_cast<int>(materialsResolved_ ? materials_.size() : materialNames_.size());
}

Material& Renderer::GetMaterial() {
    if (!ownMaterial_) {
        // From here on SharedMaterial returns this copy too. Setting materials or reading fields
        // clears ownMaterial_, and the next call clones again.
        std::shared_ptr<Material> copy = SharedMaterial()->Clone();
        if (materials_.empty()) materials_.resize(1);
        materials_[0] = std::move(copy);
        materialsResolved_ = true;
        ownMaterial_ = true;
    }
    return *materials_[0];
}

void Renderer::Fields(FieldVisitor& f) {
    f.Optional("sortingOrder", sortingOrder);
    f.Optional("materials", materialNames_);
    if (f.IsReading()) {
        materials_.clear();
        // Without names there is nothing to look up, so the empty list counts as resolved.
        materialsResolved_ = materialNames_.empty();
        ownMaterial_ = false;
    }
}

}  // namespace engine
