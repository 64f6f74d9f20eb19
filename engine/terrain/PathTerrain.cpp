/*
 * Turns a path of points into a fill mesh, an edge strip and a collider outline, and hands them to
 * the object's components. Build compares a hash of its inputs with that of the last build, then
 * runs MakeData, ApplyToRenderer and ApplyToCollider in that order. MakeData fills the three data
 * members and the two apply steps only read them, so a path that is refused leaves them empty and
 * clears what was shown before. Geometry is worked out in local space; mirroring only affects the
 * order of triangle corners.
 */
#include "engine/terrain/PathTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/terrain/Triangulation.h"

namespace engine {
namespace {

// FNV-1a over the bytes of the build inputs.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes, so T must be a plain value without padding or pointers.
    template <class T>
    void Value(const T& value) {
        Bytes(&value, sizeof value);
    }
    void Text(const std::string& text) {
        // The length goes first so neighbouring texts cannot run together: "ab" then "c" hashes
        // other bytes than "a" then "bc".
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    std::uint64_t Result() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

// Twice the signed area of the triangle, positive when a, b, c run counter-clockwise. The points
// are widened to double before subtracting, to keep precision in thin triangles.
double TriangleTurn(const std::vector<glm::vec2>& p, std::uint32_t a, std::uint32_t b,
                    std::uint32_t c) {
    const glm::dvec2 ab = glm::dvec2(p[b]) - glm::dvec2(p[a]);
    const glm::dvec2 ac = glm::dvec2(p[c]) - glm::dvec2(p[a]);
    return ab.x * ac.y - ab.y * ac.x;
}

// Every triangle counter-clockwise once the object's mirroring is applied.
void Orient(TerrainMesh& mesh, bool mirrored) {
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const double turn =
            TriangleTurn(mesh.positions, mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]);
        // Mirroring reverses the winding, so a mirrored object needs clockwise triangles in local
        // space. Swapping two corners flips a triangle without moving it.
        if ((turn < 0) != mirrored) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
}

// The sprite a terrain part is drawn with; none for a plain colour or without a render module
// (nothing draws then anyway).
std::shared_ptr<const Sprite> PartSprite(const std::string& image) {
    if (image.empty()) return nullptr;
    RenderModule* module = RenderModule::Current();
    return module ? module->Sprites().Get(image) : nullptr;
}

// Appends one part as a sub-mesh. Terrain uvs count v downwards (from the image's top); the
// render module counts it upwards.
void AppendPart(Mesh& mesh, const TerrainMesh& part) {
    // Part indices start at 0 and must be shifted past the vertices already in the mesh. After a
    // fill of 4 vertices and 6 indices, the edge's index 0 becomes 4 and its sub-mesh starts at
    // index 6.
    const int base = static_cast<int>(mesh.positions.size());
    const int indexStart = static_cast<int>(mesh.indices.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        mesh.positions.emplace_back(part.positions[i], 0.0f);
        // A vertex without a uv gets (0, 0), which keeps the positions, uvs and colours equally
        // long.
        const glm::vec2 uv = i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f);
        mesh.uvs.emplace_back(uv.x, 1.0f - uv.y);
        mesh.colors.push_back(part.color);
    }
    for (const std::uint32_t index : part.indices)
        mesh.indices.push_back(base + static_cast<int>(index));
    mesh.subMeshes.push_back(
        {indexStart, static_cast<int>(part.indices.size()), nullptr, PartSprite(part.image)});
}

// Each setter rebuilds the shape at once, so the order keeps every step valid: a loop gets
// its (three or more) points first, an open chain loses its loop first.
void SetChain(EdgeCollider2D& edge, const std::vector<glm::vec2>& chain, bool loop) {
    if (!loop) edge.SetLoop(false);
    edge.SetPoints(chain);
    if (loop) edge.SetLoop(true);
}

}  // namespace

void TerrainMesh::Clear() {
    image.clear();
    color = glm::vec4(1.0f);
    positions.clear();
    uvs.clear();
    indices.clear();
}

void TerrainCollider::Clear() {
    points.clear();
    isClosed = false;
    isEdge = false;
}

void PathTerrain::Fields(FieldVisitor& fields) {
    fields.Field("points", points);
    fields.Optional("closed", closed);
    fields.Optional("fill", fill);
    fields.Optional("fillColor", fillColor);
    fields.Optional("fillTexture", fillTexture);
    fields.Optional("fillTextureScale", fillTextureScale);
    fields.Optional("edgeSprite", edgeSprite);
    fields.Optional("edgeWidth", edgeWidth);
    fields.Optional("edgeTileLength", edgeTileLength);
    fields.Optional("edgeColor", edgeColor);
    fields.Optional("collider", collider);
    fields.Optional("sortingOrder", sortingOrder);
}

std::uint64_t PathTerrain::Signature(bool mirrored) const {
    Hasher h;
    h.Value(points.size());
    if (!points.empty()) h.Bytes(points.data(), points.size() * sizeof(glm::vec2));
    h.Value(closed);
    h.Value(fill);
    h.Value(fillColor);
    h.Text(fillTexture.name);
    h.Value(fillTextureScale);
    h.Text(edgeSprite.name);
    h.Value(edgeWidth);
    h.Value(edgeTileLength);
    h.Value(edgeColor);
    h.Value(collider);
    h.Value(mirrored);
    return h.Result();
}

void PathTerrain::Build(bool fullBuild) {
    const glm::vec3 scale = transform ? transform->LossyScale() : glm::vec3(1.0f);
    // One negative axis mirrors the object, while two make a half turn: (-1, 1) gives -1 and is
    // mirrored, (-1, -1) gives 1 and is not.
    const bool mirrored = scale.x * scale.y < 0.0f;
    const std::uint64_t signature = Signature(mirrored);
    if (!fullBuild && built_ && signature == builtSignature_) return;
    built_ = true;
    // Stored before the data is made, so a path that fails is not rebuilt and reported again until
    // its inputs change or a full build is asked for.
    builtSignature_ = signature;
    ++version_;
    MakeData(mirrored);
    ApplyToRenderer();
    ApplyToCollider();
}

void PathTerrain::MakeData(bool mirrored) {
    // Cleared before the checks, so each early return leaves empty data rather than the previous
    // shape.
    fillMesh_.Clear();
    edgeMesh_.Clear();
    collider_.Clear();
    const std::string where = gameObject ? gameObject->Path() : std::string("(terrain)");
    if (points.size() > MAX_POINTS) {
        LogError(
            "%s: PathTerrain.points holds %zu points, more than the %zu a terrain may have; "
            "nothing is built",
            where.c_str(), points.size(), MAX_POINTS);
        return;
    }

    // This must come before any geometry: one NaN or infinite coordinate would spread through the
    // lengths, areas and uvs.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            LogError("%s: PathTerrain.points[%zu] is not a finite number; nothing is built",
                     where.c_str(), i);
            return;
        }
    }
    std::vector<glm::vec2> path = polygon::RemoveRepeatedPoints(points, closed, WELD_DISTANCE);
    // Counted after welding. A closed path with only two distinct points goes on as an open one,
    // so it can still get an edge strip or an edge chain.
    const bool ring = closed && path.size() >= 3;
    if (closed && !ring && !points.empty()) {
        LogWarning("%s: PathTerrain: a closed path needs 3 distinct points, this one has %zu",
                   where.c_str(), path.size());
    }
    // BuildEdge finds the outside of a ring from its direction, so the ring must run
    // counter-clockwise from here on.
    if (ring && polygon::SignedArea(path) < 0) std::reverse(path.begin(), path.end());

    // The collinear-free ring is the fill's outline; a polygon collider needs it to have area.
    std::vector<glm::vec2> area;
    std::vector<std::uint32_t> triangles;
    if (ring && (fill != TerrainFill::None || collider == TerrainColliderMode::Polygon)) {
        area = polygon::RemoveCollinearPoints(path);
        if (area.size() < 3) {
            LogWarning("%s: PathTerrain: the path encloses no area", where.c_str());
            area.clear();
        } else {
            const bool simple = polygon::IsSimple(area);
            // Triangulate stands first so that it runs even for a path that is not simple; the
            // triangles it managed to cut are still used below.
            if (!polygon::Triangulate(area, triangles) || !simple) {
                LogWarning(
                    "%s: PathTerrain: the path crosses itself; its fill and collider "
                    "cover only part of it",
                    where.c_str());
            }
        }
    }

    if (fill != TerrainFill::None && !triangles.empty()) {
        float repeat = fillTextureScale;
        // Written as a negated test so that NaN, which fails every comparison, is caught as well.
        if (!(repeat > 0.0f) || !std::isfinite(repeat)) {
            LogWarning("%s: PathTerrain.fillTextureScale must be above 0; 1 is used",
                       where.c_str());
            repeat = 1.0f;
        }
        fillMesh_.color = fillColor;
        if (fill == TerrainFill::Texture) {
            if (fillTexture.name.empty()) {
                LogWarning("%s: PathTerrain.fillTexture is empty; the fill is a plain colour",
                           where.c_str());
            }
            fillMesh_.image = fillTexture.name;
        }
        // The triangle indices count into area, not path, which may still hold collinear points;
        // the two must not be mixed.
        fillMesh_.positions = area;
        // With a repeat of 2, the point (3, 4) gets the uv (1.5, -2), which AppendPart turns into
        // (1.5, 3). The uvs come from local positions, so the pattern does not stretch with the
        // outline.
        for (const glm::vec2 p : area)
            fillMesh_.uvs.push_back({p.x / repeat, -p.y / repeat});
        fillMesh_.indices = triangles;
        Orient(fillMesh_, mirrored);
    }

    float width = edgeWidth;
    if (!(width >= 0.0f) || !std::isfinite(width)) {
        LogWarning("%s: PathTerrain.edgeWidth must not be negative; no edge is drawn",
                   where.c_str());
        width = 0.0f;
    }
    // BuildEdge reads edgeWidth itself, so this check is what keeps a negative or non-finite width
    // out of it.
    if (width > 0.0f && path.size() >= 2) {
        BuildEdge(path, ring, mirrored);
        edgeMesh_.image = edgeSprite.name;
        edgeMesh_.color = edgeColor;
    }

    TerrainColliderMode mode = collider;
    if (mode == TerrainColliderMode::Polygon && !closed && path.size() >= 2) {
        LogWarning(
            "%s: PathTerrain: an open path cannot be a polygon collider; it gets an edge "
            "chain",
            where.c_str());
        // Only the local mode changes; the serialized collider field keeps its value.
        mode = TerrainColliderMode::Edge;
    }
    // area only shows that the ring encloses something. The collider takes path, with its
    // collinear points. A closed path that shrank below three points has no area and gets no
    // polygon.
    if (mode == TerrainColliderMode::Polygon && !area.empty()) {
        collider_.points = path;
        collider_.isClosed = true;
    } else if (mode == TerrainColliderMode::Edge && path.size() >= 2) {
        collider_.points = path;
        collider_.isClosed = ring;
        collider_.isEdge = true;
    }
}

// A strip edgeWidth wide centred on the path, mitred at the corners. Its outer side is the
// outside of a closed path and the left of an open one (the top of a path drawn left to right).
void PathTerrain::BuildEdge(const std::vector<glm::vec2>& path, bool isClosed, bool mirrored) {
    const std::size_t n = path.size();
    const float half = edgeWidth * 0.5f;
    const float tile = edgeTileLength > 0.0f ? edgeTileLength : edgeWidth;
    auto direction = [&](std::size_t segment) {
        // Welding left neighbouring points more than WELD_DISTANCE apart, so normalize does not
        // get a zero vector. The modulo makes the last segment of a ring lead back to point 0.
        return glm::normalize(path[(segment + 1) % n] - path[segment]);
    };
    auto outward = [&](glm::vec2 d) {
        // For a segment running right, (1, 0), a counter-clockwise ring gives (0, -1), away from
        // its interior, and an open path gives (0, 1), its left.
        return isClosed ? glm::vec2(d.y, -d.x) : glm::vec2(-d.y, d.x);
    };
    // A closed strip repeats its first point at the end so the sprite runs on without a seam.
    const std::size_t count = isClosed ? n + 1 : n;
    float distance = 0.0f;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = k % n;
        const bool hasIn = isClosed || i > 0;
        const bool hasOut = isClosed || i + 1 < n;
        const glm::vec2 in = hasIn ? outward(direction((i + n - 1) % n)) : glm::vec2(0.0f);
        const glm::vec2 out = hasOut ? outward(direction(i)) : glm::vec2(0.0f);
        // The ends of an open path have one segment only and take its normal, which cuts the strip
        // off square.
        glm::vec2 normal = hasOut ? out : in;
        float reach = half;
        if (hasIn && hasOut) {
            const glm::vec2 sum = in + out;
            const float length = glm::length(sum);
            // When the path doubles straight back, the two normals cancel and have no middle
            // direction; the corner then keeps the outgoing normal and the plain half width.
            if (length > 1e-6f) {
                normal = sum / length;
                // Normals (0, -1) and (1, 0) at a square corner have a middle direction whose dot
                // product with either is about 0.707, so the reach is 1.414 half widths and both
                // sides keep their width. The lower bound of 0.5 on the divisor caps it at 2.
                reach = half / std::max(glm::dot(normal, out), 1.0f / MITER_LIMIT);
            }
        }
        // Path length up to this point. On the repeated first point of a ring it is the full
        // perimeter, so u runs on instead of falling back to 0.
        if (k > 0) distance += glm::distance(path[(k - 1) % n], path[i]);
        edgeMesh_.positions.push_back(path[i] + normal * reach);
        edgeMesh_.positions.push_back(path[i] - normal * reach);
        edgeMesh_.uvs.push_back({distance / tile, 0.0f});
        edgeMesh_.uvs.push_back({distance / tile, 1.0f});
    }
    // Each point gave an outer and an inner vertex. Segment 0 joins vertices 0 to 3 as the
    // triangles 0, 1, 3 and 0, 3, 2.
    for (std::uint32_t k = 0; k + 1 < count; ++k) {
        const std::uint32_t outer = 2 * k, inner = 2 * k + 1;
        edgeMesh_.indices.insert(edgeMesh_.indices.end(),
                                 {outer, inner, inner + 2, outer, inner + 2, outer + 2});
    }
    // Outer lies right of a closed path but left of an open one, so the triangles above wind
    // differently in the two cases until this evens them out.
    Orient(edgeMesh_, mirrored);
}

void PathTerrain::ApplyToRenderer() {
    if (!gameObject) return;
    auto* renderer = gameObject->GetComponent<MeshRenderer>();
    if (!renderer) {
        // No renderer is added just to draw nothing, but an existing one goes on and has its old
        // mesh emptied.
        if (fillMesh_.Empty() && edgeMesh_.Empty()) return;
        renderer = gameObject->AddComponent<MeshRenderer>();
    }
    // A mesh shared with other renderers is theirs too: this terrain gets a mesh of its own.
    if (!renderer->mesh || renderer->mesh.use_count() > 1)
        renderer->mesh = std::make_shared<Mesh>();
    Mesh& mesh = *renderer->mesh;
    mesh.Clear();
    // The fill is always sub-mesh 0 and the edge sub-mesh 1, so material slots keep their
    // meaning when one of them is empty.
    AppendPart(mesh, fillMesh_);
    AppendPart(mesh, edgeMesh_);
    renderer->sortingOrder = sortingOrder;
}

void PathTerrain::ApplyToCollider() {
    if (!gameObject || collider == TerrainColliderMode::None) return;
    auto* polygon = gameObject->GetComponent<PolygonCollider2D>();
    auto* edge = gameObject->GetComponent<EdgeCollider2D>();
    if (!polygon && !edge) return;
    if (collider_.Empty()) {
        // Nothing was built (already reported): a stale or default shape must not collide.
        if (polygon) polygon->SetPaths({});
        if (edge) edge->SetPoints({});
        return;
    }
    // An area goes to the polygon collider first and a chain to the edge collider first; the other
    // kind is the fallback when only that one is present.
    if (!collider_.isEdge) {
        if (polygon)
            polygon->SetPoints(collider_.points);
        else
            SetChain(*edge, collider_.points, true);  // the outline as a closed chain
        return;
    }
    if (edge) {
        SetChain(*edge, collider_.points, collider_.isClosed);
    } else if (collider_.isClosed) {
        // The polygon is not null here: the object has no edge collider, and having neither
        // returned earlier.
        polygon->SetPoints(collider_.points);  // a closed chain encloses the same area
    } else {
        LogWarning(
            "%s: PathTerrain: an open path cannot fill the PolygonCollider2D; it gets no shape "
            "(use an EdgeCollider2D)",
            gameObject->Path().c_str());
        polygon->SetPaths({});
    }
}

}  // namespace engine
