/*
 * Checks and measures triangle data that other code has filled in. Validate compares the lists
 * with each other, LocalBounds encloses the positions, and GetSubMesh hands out index ranges,
 * treating a mesh without sub-meshes as one range over the whole index list. Results are computed
 * from the lists on each call, so edits need no notice.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::Clear() {
    positions.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
}

bool Mesh::Validate(std::string* error) const {
    std::string ignored;
    // A null error is allowed: the messages then go to a local string and are dropped.
    if (!error) error = &ignored;
    const std::size_t count = positions.size();
    if (!uvs.empty() && uvs.size() != count) {
        *error = std::to_string(uvs.size()) + " uvs for " + std::to_string(count) + " positions";
        return false;
    }
    if (!colors.empty() && colors.size() != count) {
        *error =
            std::to_string(colors.size()) + " colours for " + std::to_string(count) + " positions";
        return false;
    }
    if (indices.size() % 3 != 0) {
        *error = std::to_string(indices.size()) + " indices is not a whole number of triangles";
        return false;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= count) {
            *error = "index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                     ") is outside the " + std::to_string(count) + " positions";
            return false;
        }
    }
    for (std::size_t i = 0; i < subMeshes.size(); ++i) {
        const SubMesh& sub = subMeshes[i];
        // Signs are tested before the sum, which runs in size_t so that large ints cannot
        // overflow. With 6 indices, start 3 and count 3 pass; start 3 and count 6 fail.
        if (sub.indexStart < 0 || sub.indexCount < 0 || sub.indexCount % 3 != 0 ||
            static_cast<std::size_t>(sub.indexStart) + sub.indexCount > indices.size()) {
            *error = "sub-mesh " + std::to_string(i) + " is outside the index list";
            return false;
        }
    }
    return true;
}

Bounds Mesh::LocalBounds() const {
    Bounds bounds;
    for (const glm::vec3& p : positions)
        bounds.Encapsulate(p);
    return bounds;
}

Mesh::SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) return {0, static_cast<int>(indices.size()), nullptr, nullptr};
    // An index out of range gives an empty range, not an error.
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<std::size_t>(index)];
}

}  // namespace engine
