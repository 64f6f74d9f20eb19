/*
 * Submits a mesh to the draw context, one Triangles call per non-empty sub-mesh, after checking it
 * anew on each draw. The calls share the full vertex lists, the tint and the object's matrix; the
 * index range, material and image vary.
 */
#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace engine {

// Starts with an empty mesh, so code can fill it without making one first.
MeshRenderer::MeshRenderer() : mesh(std::make_shared<Mesh>()) {}

Bounds MeshRenderer::GetBounds() const {
    if (!mesh || mesh->indices.empty()) return {};
    return TransformBounds(transform->LocalToWorldMatrix(), mesh->LocalBounds());
}

void MeshRenderer::Draw(DrawContext& context) {
    if (!mesh || mesh->indices.empty()) return;
    std::string error;
    if (!mesh->Validate(&error)) {
        if (!reportedBadMesh_) {
            LogError("MeshRenderer on '%s': mesh not drawn: %s", gameObject->Path().c_str(),
                     error.c_str());
            reportedBadMesh_ = true;
        }
        return;
    }
    // A good mesh rearms the log, so a later breakage is reported again.
    reportedBadMesh_ = false;
    const glm::mat4& toWorld = transform->LocalToWorldMatrix();
    for (int i = 0; i < mesh->SubMeshCount(); ++i) {
        const Mesh::SubMesh sub = mesh->GetSubMesh(i);
        if (sub.indexCount <= 0) continue;
        const std::shared_ptr<Material> material = SharedMaterialAt(i);
        const DrawImage image = sub.sprite    ? DrawImage::Of(sub.sprite.get())
                                : sub.texture ? DrawImage::Of(sub.texture)
                                              : DrawImage::Of(material->sprite.get());
        context.Triangles(*material, image, toWorld, color, mesh->positions, mesh->uvs,
                          mesh->colors,
                          std::span<const int>(mesh->indices)
                              .subspan(static_cast<std::size_t>(sub.indexStart),
                                       static_cast<std::size_t>(sub.indexCount)));
    }
}

void MeshRenderer::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f.Optional("color", color);
    if (!mesh) {
        // When writing, a null mesh has nothing to store. When reading, one is made to receive the
        // lists; an existing mesh is filled in place, so renderers sharing it see the change.
        if (!f.IsReading()) return;
        mesh = std::make_shared<Mesh>();
    }
    f.Optional("positions", mesh->positions);
    f.Optional("uvs", mesh->uvs);
    f.Optional("colors", mesh->colors);
    f.Optional("indices", mesh->indices);
}

}  // namespace engine
