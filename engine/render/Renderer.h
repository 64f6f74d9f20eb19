#pragma once
// Renderer: the base of everything drawn in the world. A renderer draws while it is enabled and
// its object is active; cameras draw renderers in sorting order (lower first), then by depth
// (farther first), then in the order they were created.
//
// Materials sit in slots (sub-meshes use the slot of their index). They are shared: the same
// material object as every other renderer naming it. GetMaterial gives this renderer its own
// copy of slot 0 on first use and keeps using it, so changes to it show on this renderer only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class DrawContext;
class Runtime;

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    int sortingOrder = 0;

    // Slot 0's material; Material::Default() when none is set.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The material a slot draws with: the last slot's for indices past the end, the default
    // when there are none.
    std::shared_ptr<Material> SharedMaterialAt(int slot) const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    int MaterialCount() const;
    // This renderer's own copy of slot 0 (made from the shared material on the first call).
    Material& GetMaterial();

    // What the renderer covers in the world now; empty when it draws nothing.
    virtual Bounds GetBounds() const = 0;
    // Puts this frame's triangles into the context (called only when drawn).
    virtual void Draw(DrawContext& context) = 0;

    void Fields(FieldVisitor& f) override;

    // Every renderer alive (active or not), in no particular order.
    static const std::vector<Renderer*>& All();
    // Grows with every renderer made: the last tie-breaker of the draw order.
    std::uint64_t CreationOrder() const { return creationOrder_; }
    // The runtime that was current when the renderer was made (its objects' runtime).
    const Runtime* OwnerRuntime() const { return runtime_; }

protected:
    Renderer();

private:
    void ResolveMaterials() const;

    std::vector<AssetName> materialNames_;
    mutable std::vector<std::shared_ptr<Material>> materials_;
    mutable bool materialsResolved_ = true;
    bool ownMaterial_ = false;
    std::size_t registryIndex_ = 0;
    std::uint64_t creationOrder_ = 0;
    const Runtime* runtime_ = nullptr;
};

}  // namespace engine
