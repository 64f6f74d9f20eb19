#pragma once
// MeshRenderer: draws a Mesh at its object, each sub-mesh with the material of its slot, tinted
// by `color`. Code fills the mesh (terrain, skeletons); scene data may give a small one inline
// ("positions", "uvs", "colors", "indices"). A mesh whose parts disagree is skipped with one
// logged line naming the object.

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer();

    glm::vec4 color{1.0f};
    std::shared_ptr<Mesh> mesh;  // may be shared between renderers; null draws nothing

    Bounds GetBounds() const override;
    void Draw(DrawContext& context) override;
    void Fields(FieldVisitor& f) override;

private:
    bool reportedBadMesh_ = false;
};

}  // namespace engine
