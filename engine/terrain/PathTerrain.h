#pragma once
// PathTerrain: a pattern piece drawn from a path of points in its object's local space. A
// closed path is filled (with a colour or a repeating texture) and can carry a polygon
// collider; any path can carry an edge strip (a sprite stretched along it) and an edge-chain
// collider. Build turns the path into plain mesh and collider data that the render and physics
// modules pick up; it runs when the stage places a pattern, after mirroring, so the triangles
// face the camera in their final transform.
//
// Paths may run either way round, hold repeated or collinear points, and sit under a mirrored
// object (negative x scale). A path that crosses itself is reported and only partly filled; a
// path of more than MAX_POINTS points is reported and not built.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

enum class TerrainFill { None = 0, Color = 1, Texture = 2 };
enum class TerrainColliderMode { None = 0, Polygon = 1, Edge = 2 };

// Triangles in the terrain object's local space.
struct TerrainMesh {
    std::string image;  // texture or edge sprite; empty for a plain colour
    glm::vec4 color{1.0f};
    std::vector<glm::vec2> positions;
    // In texture repeats: the fill repeats every fillTextureScale units, v growing downwards;
    // the edge runs u along the path and v from its outer (0) to its inner (1) side.
    std::vector<glm::vec2> uvs;
    // Triangles that run counter-clockwise in world space (mirroring taken into account).
    std::vector<std::uint32_t> indices;

    bool Empty() const { return indices.empty(); }
    void Clear();
};

// What the physics module makes a collider from, in local space.
struct TerrainCollider {
    // The path without repeated points. Closed paths run counter-clockwise.
    std::vector<glm::vec2> points;
    bool isClosed = false;  // the last point joins the first
    bool isEdge = false;    // an edge chain (a polygon otherwise)

    bool Empty() const { return points.empty(); }
    void Clear();
};

class PathTerrain : public Behaviour {
public:
    // Points closer than this are one point.
    static constexpr float WELD_DISTANCE = 1e-4f;
    // Edge corners stretch at most this many half-widths, so sharp turns do not spike.
    static constexpr float MITER_LIMIT = 2.0f;
    // Filling and checking a path take time that grows with the square of its points; the
    // shipped pieces have a handful. A longer path is refused (nothing is built).
    static constexpr std::size_t MAX_POINTS = 1024;

    // Serialized fields.
    std::vector<glm::vec2> points;
    bool closed = true;
    TerrainFill fill = TerrainFill::Color;
    glm::vec4 fillColor{1.0f};
    AssetName fillTexture;
    float fillTextureScale = 1.0f;  // world units per texture repeat
    AssetName edgeSprite;
    float edgeWidth = 0.0f;       // 0: no edge
    float edgeTileLength = 0.0f;  // path length per edge-sprite repeat; 0: the edge width
    glm::vec4 edgeColor{1.0f};
    TerrainColliderMode collider = TerrainColliderMode::Polygon;
    int sortingOrder = 0;

    // Rebuilds the fill, the edge and the collider. Without fullBuild nothing is done when
    // neither the fields nor the mirroring changed since the last build.
    //
    // The result goes to the object's components: the MeshRenderer (added when the terrain has
    // something to draw and the object has none) gets sub-mesh 0 for the fill and sub-mesh 1
    // for the edge, each with its image from the render module's library, and this terrain's
    // sorting order; a PolygonCollider2D or EdgeCollider2D on the object gets the collider
    // outline (left alone when `collider` is None). All of it stays in local space: the
    // renderer and the collider follow the transform, mirroring included.
    void Build(bool fullBuild);

    const TerrainMesh& FillMesh() const { return fillMesh_; }
    const TerrainMesh& EdgeMesh() const { return edgeMesh_; }
    const TerrainCollider& Collider() const { return collider_; }
    // Grows with every build that changed the output, so consumers can refresh cheaply.
    std::uint32_t BuildVersion() const { return version_; }

    void Fields(FieldVisitor& fields) override;

private:
    std::uint64_t Signature(bool mirrored) const;
    void MakeData(bool mirrored);
    void ApplyToRenderer();
    void ApplyToCollider();
    void BuildEdge(const std::vector<glm::vec2>& path, bool isClosed, bool mirrored);

    TerrainMesh fillMesh_;
    TerrainMesh edgeMesh_;
    TerrainCollider collider_;
    std::uint32_t version_ = 0;
    std::uint64_t builtSignature_ = 0;
    bool built_ = false;
};

}  // namespace engine
