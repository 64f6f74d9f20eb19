/*
 * Turns quads, fans and loose triangles from a graphic's local space into vertices and indices in
 * a DrawRecording. Each Add call asks the recording for one span of the exact size, places its
 * points through Vertex and offsets its indices by the span's baseVertex. The texture and colour
 * held by the writer apply to whatever is added next. LocalToScreen makes the matrix that a writer
 * takes at construction.
 */
#include "engine/ui/UiMeshWriter.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {

namespace {

float Clamp01(float x) {
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;  // NaN reads as 0
}

}  // namespace

glm::u8vec4 ToColor8(glm::vec4 color) {
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 128, and 1.0 gives 255.5,
    // which truncates to 255 and stays in range.
    auto channel = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

std::uint32_t InterfaceMaterial() {
    return Material::Default()->Id();
}

UiMeshWriter::UiMeshWriter(DrawRecording& mesh, const glm::mat4& localToScreen, glm::u8vec4 color)
    : mesh_(mesh), localToScreen_(localToScreen), color_(color), material_(InterfaceMaterial()) {}

// glm indexes columns first, so m[3] holds the translation. Texture coordinates are clamped, so a
// uv beyond 0..1 cannot repeat the texture.
DrawVertex UiMeshWriter::Vertex(glm::vec2 p, glm::vec2 uv) const {
    // An orthographic mapping: two rows of the matrix place the point.
    const glm::mat4& m = localToScreen_;
    return {SafeDrawCoordinate(m[0][0] * p.x + m[1][0] * p.y + m[3][0]),
            SafeDrawCoordinate(m[0][1] * p.x + m[1][1] * p.y + m[3][1]),
            color_.r,
            color_.g,
            color_.b,
            color_.a,
            Clamp01(uv.x),
            Clamp01(uv.y)};
}

void UiMeshWriter::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax) {
    const DrawSpan span = mesh_.Append(texture_, material_, BlendMode::Alpha, 4, 6);
    // uvMin.y belongs to the top edge (max.y): textures run top to bottom.
    span.vertices[0] = Vertex({min.x, min.y}, {uvMin.x, uvMax.y});
    span.vertices[1] = Vertex({max.x, min.y}, {uvMax.x, uvMax.y});
    span.vertices[2] = Vertex({max.x, max.y}, {uvMax.x, uvMin.y});
    span.vertices[3] = Vertex({min.x, max.y}, {uvMin.x, uvMin.y});
    // Both triangles share the diagonal from corner 0 to corner 2; with baseVertex 8 they become
    // 8, 9, 10 and 8, 10, 11.
    static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        span.indices[i] = span.baseVertex + QUAD[i];
}

void UiMeshWriter::AddFan(const glm::vec2* points, const glm::vec2* uvs, int count) {
    if (count < 3) return;
    const DrawSpan span =
        mesh_.Append(texture_, material_, BlendMode::Alpha, count, 3 * (count - 2));
    for (int i = 0; i < count; ++i)
        span.vertices[i] = Vertex(points[i], uvs[i]);
    // Five points give three triangles, (0,1,2), (0,2,3) and (0,3,4), filling the nine indices
    // requested above.
    for (int i = 1; i + 1 < count; ++i) {
        int* triangle = span.indices + 3 * (i - 1);
        triangle[0] = span.baseVertex;
        triangle[1] = span.baseVertex + i;
        triangle[2] = span.baseVertex + i + 1;
    }
}

void UiMeshWriter::AddTriangles(const glm::vec2* points, const glm::vec2* uvs,
                                const glm::u8vec4* colors, int count, const int* indices,
                                int indexCount) {
    if (count <= 0 || indexCount < 3) return;
    auto inside = [count](int i) { return i >= 0 && i < count; };
    const int whole = indexCount - indexCount % 3;
    // The count must be known before Append fixes the span's size: 8 indices make whole 6, and one
    // bad triangle then leaves kept at 3.
    int kept = whole;
    if (!std::all_of(indices, indices + whole, inside)) {
        kept = 0;
        for (int t = 0; t < whole; t += 3)
            if (inside(indices[t]) && inside(indices[t + 1]) && inside(indices[t + 2])) kept += 3;
        if (kept == 0) return;
    }
    const DrawSpan span = mesh_.Append(texture_, material_, BlendMode::Alpha, count, kept);
    const bool plain = color_ == glm::u8vec4(255);
    // Points used only by dropped triangles are written too, so the surviving indices need no
    // renumbering.
    for (int i = 0; i < count; ++i) {
        DrawVertex vertex = Vertex(points[i], uvs[i]);
        glm::u8vec4 c = colors[i];
        // Widened to 32 bits because a product reaches 65025; adding 127 rounds to nearest, so 200
        // times 128 gives 25727 / 255 = 100.
        if (!plain) c = glm::u8vec4((glm::uvec4(c) * glm::uvec4(color_) + 127u) / 255u);
        vertex.r = c.r;
        vertex.g = c.g;
        vertex.b = c.b;
        vertex.a = c.a;
        span.vertices[i] = vertex;
    }
    int* out = span.indices;
    for (int t = 0; t < whole; t += 3) {
        if (kept != whole &&
            !(inside(indices[t]) && inside(indices[t + 1]) && inside(indices[t + 2])))
            continue;
        out[0] = span.baseVertex + indices[t];
        out[1] = span.baseVertex + indices[t + 1];
        out[2] = span.baseVertex + indices[t + 2];
        out += 3;
    }
}

glm::mat4 LocalToScreen(const glm::mat4& localToWorld, int screenHeight) {
    glm::mat4 flip(1.0f);
    flip[1][1] = -1.0f;
    flip[3][1] = static_cast<float>(screenHeight);
    // The flip applies after localToWorld: on a screen 1080 high, world y 100 becomes 980.
    return flip * localToWorld;
}

}  // namespace engine
