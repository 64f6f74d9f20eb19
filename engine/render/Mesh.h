#pragma once
// Mesh: triangles in an object's local space, filled in by code (path terrain, skeletons, the
// interface) or by scene data. Positions are required; uvs and colours are optional (empty
// means all zero and all white) and otherwise hold one entry per position. Uvs address the
// image the draw uses: 0..1 spans it, values beyond repeat it.
//
// Sub-meshes split the indices into ranges drawn one after the other, each with the renderer's
// material of the same index (the last one when there are fewer) and, if set, its own image in
// place of the material's: a sprite (0..1 then spans the sprite's part of its texture) or else
// a texture (0..1 spans the whole texture).

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Mesh {
public:
    struct SubMesh {
        int indexStart = 0;
        int indexCount = 0;
        std::shared_ptr<const Texture> texture;
        std::shared_ptr<const Sprite> sprite;  // wins over `texture`
    };

    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<int> indices;        // three per triangle, into positions
    std::vector<SubMesh> subMeshes;  // empty: all indices are one sub-mesh

    void Clear();
    // False with the reason when the parts disagree (sizes, indices out of range, a sub-mesh
    // outside the index list). Renderers check this before drawing and skip a bad mesh.
    bool Validate(std::string* error) const;
    Bounds LocalBounds() const;
    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
};

}  // namespace engine
