// Building the frame's draw list: batching, repeated uvs, and the radial-fill shader.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/render/RenderTestSupport.h"

using namespace rendertest;

namespace {

// Area in pixels of the list's triangles.
double TriangleArea(const engine::DrawList& list) {
    double area = 0.0;
    // Each command's indices count from that command's own first vertex, so the vertex pointer is
    // offset by firstVertex before any index is used. Indexing the whole array directly would
    // measure the wrong triangles from the second batch on.
    for (const engine::DrawCommand& command : list.Commands()) {
        if (command.type != engine::DrawCommand::Type::Triangles) continue;
        const engine::DrawVertex* v = list.Vertices().data() + command.firstVertex;
        const int* index = list.Indices().data() + command.firstIndex;
        // The bound i + 2 < indexCount stops before a trailing group of fewer than three indices,
        // so a partial triangle is never read.
        for (int i = 0; i + 2 < command.indexCount; i += 3) {
            const auto& a = v[index[i]];
            const auto& b = v[index[i + 1]];
            const auto& c = v[index[i + 2]];
            // Half the absolute cross product of two edges. For (0,0), (10,0), (0,10) this is |10
            // * 10 - 0 * 0| / 2 = 50. The absolute value makes winding irrelevant, and overlapping
            // triangles are counted twice, so the sum exposes overlaps as well as gaps.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
        }
    }
    return area;
}

// Corners and uvs are matched by index and run round the outline, so neighbouring entries share an
// edge.
struct Quad {
    glm::vec3 corners[4];
    glm::vec2 uvs[4];
};

// A square from (x0, y0) to (x1, y1) with uvs running 0..u across and 0..v up.
Quad Square(float x0, float y0, float x1, float y1, float u = 1.0f, float v = 1.0f) {
    return {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, {{0, 0}, {u, 0}, {u, v}, {0, v}}};
}

class DrawListTest : public testing::Test {
protected:
    // Members initialise in declaration order, so list has to stay above context, which is built
    // from it. Tests reset the list again between cases and go on using the same context.
    DrawListTest() { list.Reset({100, 100}); }
    engine::DrawList list;
    engine::DrawContext context{list, glm::mat4(1.0f)};  // screen pixels
    // GoogleTest builds a new fixture for each test, so a test may change this material's shader
    // or properties without affecting the others.
    std::shared_ptr<engine::Material> material = engine::Material::Create("m");
};

TEST_F(DrawListTest, ConsecutiveDrawsWithTheSameTextureMaterialAndBlendShareOneBatch) {
    auto a = engine::Texture::Solid("a", 2, 2, glm::vec4(1));
    auto b = engine::Texture::Solid("b", 2, 2, glm::vec4(1));
    auto other = engine::Material::Create("other");
    auto additive = material->Clone();
    additive->blend = engine::BlendMode::Additive;
    const Quad q = Square(0, 0, 10, 10);
    auto draw = [&](const engine::Material& m, const std::shared_ptr<engine::Texture>& t) {
        context.Quad(m, engine::DrawImage::Of(t), glm::mat4(1.0f), q.corners, q.uvs, glm::vec4(1));
    };

    draw(*material, a);
    draw(*material, a);  // merges
    draw(*material, b);  // new texture
    draw(*other, b);     // new material
    draw(*additive, b);  // new material and blend
    draw(*additive, b);  // merges
    list.Clear(glm::vec4(0));
    draw(*additive, b);  // a clear in between always splits
    // Submissions counts all seven draws. The runs are a+a, b, b with the other material, additive
    // b twice, and additive b after the clear, which makes five. The clear itself is in none of
    // these counts.
    EXPECT_EQ(list.Submissions(), 7);
    EXPECT_EQ(list.Runs(), 5);
    EXPECT_EQ(list.BatchCount(), 5);

    // The merged batch indexes its own vertices: the second quad's from 4 on.
    const engine::DrawCommand& first = list.Commands()[0];
    // Two merged quads give 2 * 4 vertices and 2 * 6 indices. Index 6 is the second quad's first
    // and names its corner 0 (4 + 0); index 11 is its last and names corner 3 (4 + 3).
    EXPECT_EQ(first.vertexCount, 8);
    ASSERT_EQ(first.indexCount, 12);
    EXPECT_EQ(list.Indices()[first.firstIndex + 6], 4);
    EXPECT_EQ(list.Indices()[first.firstIndex + 11], 7);
}

TEST_F(DrawListTest, RepeatedUvsAreSplitIntoPiecesThatEachStayInsideTheImage) {
    auto texture = engine::Texture::Solid("tile", 4, 4, glm::vec4(1));
    struct Case {
        float u, v;
        int minimumPieces;
    };
    // The minimum is the number of whole or partial repeats: 2.5 across by 2 up needs 3 columns
    // times 2 rows, so 6. A negative range such as -2 needs as many pieces as its positive twin.
    // It is a lower bound, so a finer split also passes.
    const Case cases[] = {{1, 1, 1}, {3, 1, 3}, {2.5f, 2, 6}, {-2, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "uvs up to (" << c.u << ", " << c.v << ")");
        // The area, submission and batch checks look at the whole list, so the previous case's
        // pieces have to go first.
        list.Reset({100, 100});
        const Quad q = Square(10, 10, 70, 50, c.u, c.v);
        context.Quad(*material, engine::DrawImage::Of(texture), glm::mat4(1.0f), q.corners, q.uvs,
                     glm::vec4(1));
        // Splitting must not change the covered area: a gap between pieces would lower the sum and
        // an overlap would raise it.
        EXPECT_NEAR(TriangleArea(list), 60.0 * 40.0, 1e-2);
        EXPECT_GE(list.Submissions(), c.minimumPieces);
        for (const engine::DrawVertex& v : list.Vertices()) {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
            EXPECT_GE(v.v, 0.0f);
            EXPECT_LE(v.v, 1.0f);
        }
        EXPECT_EQ(list.BatchCount(), 1);  // the pieces still batch together
    }
}

TEST_F(DrawListTest, RadialFillShowsTheSweptShareOfTheShape) {
    material->shader = engine::MaterialShader::RadialFill;
    // A square centred on the origin, placed at (50, 50): each eighth of a turn covers an
    // eighth of it.
    const Quad q = Square(-20, -20, 20, 20);
    // The square then spans 30 to 70 on both axes, with the fill's centre at (50, 50).
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(50, 50, 0));
    // Progress values between 0 and 1 are multiples of an eighth because only there does a
    // square's area match the swept angle exactly: each eighth is a triangle with legs of 20, so
    // 200 of 1600 pixels. The last two values check clamping, 1.5 to the full square and -1 to
    // nothing.
    for (float progress : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f, 1.5f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "progress " << progress);
        list.Reset({100, 100});
        material->SetFloat(engine::Material::PROGRESS, progress);
        context.Quad(*material, {}, place, q.corners, q.uvs, glm::vec4(1));
        EXPECT_NEAR(TriangleArea(list), 1600.0 * std::clamp(progress, 0.0f, 1.0f), 1e-2);
    }

    // A quarter turn from straight up, clockwise: the upper right of the square (draw
    // coordinates run down from the top).
    list.Reset({100, 100});
    material->SetFloat(engine::Material::PROGRESS, 0.25f);
    context.Quad(*material, {}, place, q.corners, q.uvs, glm::vec4(1));
    // The quarter fills x 50 to 70 and y 30 to 50. Vertices on its two straight edges lie exactly
    // on 50, hence the small allowance for rounding.
    for (const engine::DrawVertex& v : list.Vertices()) {
        EXPECT_GE(v.x, 50.0f - 1e-3f);
        EXPECT_LE(v.y, 50.0f + 1e-3f);
    }
}

TEST_F(DrawListTest, BadIndicesAreSkippedAndTheRestDrawn) {
    const glm::vec3 positions[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    // With three positions, 0 1 2 and 2 1 0 are valid, the second with opposite winding. 0 1 7
    // runs past the end, -1 0 1 starts below zero, and the final 2 has no partners. Two triangles
    // of 50 pixels remain.
    const int indices[] = {0, 1, 2, 0, 1, 7, -1, 0, 1, 2, 1, 0, 2};  // last one incomplete
    context.Triangles(*material, {}, glm::mat4(1.0f), glm::vec4(1), positions, {}, {}, indices);
    EXPECT_NEAR(TriangleArea(list), 2 * 50.0, 1e-3);

    // Colours multiply: vertex colour, tint, and the material's "_Color".
    list.Reset({100, 100});
    material->SetColor(glm::vec4(1, 0.5f, 1, 1));
    const glm::vec4 colors[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}};
    context.Triangles(*material, {}, glm::mat4(1.0f), glm::vec4(0.5f, 1, 1, 0.5f), positions, {},
                      colors, std::span<const int>(indices, 3));
    // Red is 1 * 0.5 * 1, green 1 * 1 * 0.5, blue 0, and alpha 1 * 0.5 * 1. A half becomes 127.5
    // of 255 and is rounded up to 128.
    const engine::DrawVertex& v = list.Vertices().front();
    EXPECT_EQ(v.r, 128);
    EXPECT_EQ(v.g, 128);
    EXPECT_EQ(v.b, 0);
    EXPECT_EQ(v.a, 128);
}

}  // namespace

TEST_F(DrawListTest, AReplayedRecordingGrowsTheListAsAppendingItsBlocksWould) {
    auto a = engine::Texture::Solid("a", 2, 2, glm::vec4(1));
    auto b = engine::Texture::Solid("b", 2, 2, glm::vec4(1));
    const std::uint32_t m = material->Id();
    // A triangle of three vertices from x, its indices counting from `base`.
    auto triangle = [](engine::DrawSpan span, float x) {
        for (int i = 0; i < 3; ++i) {
            // Positions differ by draw through x, so a block replayed in the wrong order or place
            // shows up in the vertex comparison.
            span.vertices[i] = {x + i, 0.0f, 255, 128, 64, 255, 0.0f, 0.0f};
            span.indices[i] = span.baseVertex + i;
        }
    };
    // The same world in front each time: the first block merges into its batch.
    auto world = [&] {
        list.Reset({100, 100});
        triangle(list.Append(a, m, engine::BlendMode::Alpha, 3, 3), 50.0f);
    };
    world();
    engine::DrawRecording recording;
    const std::pair<std::shared_ptr<engine::Texture>, float> draws[] = {
        {a, 0.0f}, {a, 10.0f}, {b, 20.0f}, {a, 30.0f}};
    // Every draw goes both straight into the list and into the recording, so the list now holds
    // the result the replay has to reproduce.
    for (const auto& [texture, x] : draws) {
        triangle(list.Append(texture, m, engine::BlendMode::Alpha, 3, 3), x);
        triangle(recording.Append(texture, m, engine::BlendMode::Alpha, 3, 3), x);
    }
    EXPECT_EQ(recording.blocks.size(), 3u) << "runs of one texture are one block";
    EXPECT_EQ(recording.indices[3], 3) << "indices count from their block's first vertex";
    // These are copies because the next world() resets the list, and views into it would then no
    // longer show the expected result.
    const std::vector<engine::DrawVertex> vertices(list.Vertices().begin(), list.Vertices().end());
    const std::vector<int> indices(list.Indices().begin(), list.Indices().end());
    const std::vector<engine::DrawCommand> commands = list.Commands();

    world();
    // The recording's first block has indices 0 to 5, but it joins a batch that already holds the
    // world's three vertices, so they have to become 3 to 8.
    list.Replay(recording);
    // This has to be fatal: the memcmp below takes its length from the list and would read past
    // the copy if the sizes differed. The command count is asserted for the same reason before the
    // loop indexes both.
    ASSERT_EQ(list.Vertices().size(), vertices.size());
    EXPECT_EQ(std::memcmp(list.Vertices().data(), vertices.data(), list.Vertices().size_bytes()),
              0);
    EXPECT_EQ(std::vector<int>(list.Indices().begin(), list.Indices().end()), indices);
    ASSERT_EQ(list.Commands().size(), commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(list.Commands()[i].key, commands[i].key) << "command " << i;
        EXPECT_EQ(list.Commands()[i].firstVertex, commands[i].firstVertex) << "command " << i;
        EXPECT_EQ(list.Commands()[i].indexCount, commands[i].indexCount) << "command " << i;
    }
}
