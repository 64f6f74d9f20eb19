/*
 * Builds a frame as a list of commands over two shared arrays of vertices and indices. Append
 * reserves room at the end and returns raw pointers for the caller to fill, while AddToBatch
 * decides whether the block extends the last command or opens a new one. DrawRecording keeps the
 * same kind of blocks outside a frame, and Replay copies them in with their indices rebased. Reset
 * must come before a frame's first command, or the new triangles join the previous frame's.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace engine {

// The vertex and index arrays keep their size and only the counts return to zero, so a later frame
// of similar size does not allocate. Dropping the commands also lets go of their textures.
void DrawList::Reset(glm::ivec2 outputSize) {
    outputSize_ = outputSize;
    commands_.clear();
    vertexCount_ = 0;
    indexCount_ = 0;
    batches_ = submissions_ = runs_ = 0;
    hasLastKey_ = false;
}

void DrawList::Clear(glm::vec4 color) {
    DrawCommand command;
    command.type = DrawCommand::Type::Clear;
    command.color = color;
    commands_.push_back(std::move(command));
    hasLastKey_ = false;
}

void DrawList::Blur(int iterations, float spread, glm::vec4 dim) {
    DrawCommand command;
    command.type = DrawCommand::Type::Blur;
    command.iterations = std::clamp(iterations, 0, MAX_BLUR_ITERATIONS);
    // Written as a positive test so that a NaN spread, which fails the comparison, becomes 0.
    command.spread = spread > 0.0f ? std::min(spread, 1.0f) : 0.0f;
    command.color = dim;
    commands_.push_back(std::move(command));
    hasLastKey_ = false;
}

inline int DrawList::AddToBatch(const std::shared_ptr<const Texture>& texture,
                                std::uint32_t material, BlendMode blend, int vertexCount,
                                int indexCount, std::size_t firstVertex, std::size_t firstIndex) {
    const DrawKey key{texture.get(), material, blend};
    ++submissions_;
    if (!hasLastKey_ || !(lastKey_ == key)) ++runs_;
    hasLastKey_ = true;
    lastKey_ = key;

    // Only the last command may grow, because a batch's vertices must lie together and drawing
    // order must hold. A clear or blur in between therefore splits equal keys into two batches.
    const bool merge = !commands_.empty() &&
                       commands_.back().type == DrawCommand::Type::Triangles &&
                       commands_.back().key == key;
    if (!merge) {
        DrawCommand& command = commands_.emplace_back();
        command.type = DrawCommand::Type::Triangles;
        command.key = key;
        command.texture = texture;
        command.firstVertex = static_cast<int>(firstVertex);
        command.firstIndex = static_cast<int>(firstIndex);
        ++batches_;
    }
    DrawCommand& batch = commands_.back();
    // Read before the count grows: in a batch that already has 4 vertices, a new quad gets base 4
    // and its corners are 4 to 7.
    const int baseVertex = batch.vertexCount;
    batch.vertexCount += vertexCount;
    batch.indexCount += indexCount;
    return baseVertex;
}

inline void DrawList::Grow(std::size_t vertexCount, std::size_t indexCount) {
    vertexCount_ += vertexCount;
    indexCount_ += indexCount;
    // With room for 100, needing 101 gives 200 and needing 500 gives 500. Resizing may move the
    // arrays, which invalidates pointers handed out earlier.
    if (vertexCount_ > vertices_.size())
        vertices_.resize(std::max(vertexCount_, 2 * vertices_.size()));
    if (indexCount_ > indices_.size()) indices_.resize(std::max(indexCount_, 2 * indices_.size()));
}

DrawList::Block DrawList::Append(const std::shared_ptr<const Texture>& texture,
                                 std::uint32_t material, BlendMode blend, int vertexCount,
                                 int indexCount) {
    // Taken before Grow advances the counts; the pointers are formed after it, since it may
    // reallocate.
    const std::size_t firstVertex = vertexCount_;
    const std::size_t firstIndex = indexCount_;
    const int baseVertex =
        AddToBatch(texture, material, blend, vertexCount, indexCount, firstVertex, firstIndex);
    Grow(static_cast<std::size_t>(vertexCount), static_cast<std::size_t>(indexCount));
    return {vertices_.data() + firstVertex, indices_.data() + firstIndex, baseVertex};
}

void DrawRecording::Clear() {
    blocks.clear();
    vertices.clear();
    indices.clear();
}

DrawSpan DrawRecording::Append(const std::shared_ptr<const Texture>& texture,
                               std::uint32_t material, BlendMode blend, int vertexCount,
                               int indexCount) {
    // A blur block never takes triangles, so whatever follows it starts a new block and stays
    // unblurred.
    if (blocks.empty() || blocks.back().blur || blocks.back().texture != texture ||
        blocks.back().material != material || blocks.back().blend != blend) {
        blocks.push_back({texture, material, blend, 0, 0});
    }
    Block& block = blocks.back();
    const int baseVertex = block.vertexCount;
    block.vertexCount += vertexCount;
    block.indexCount += indexCount;
    const std::size_t firstVertex = vertices.size(), firstIndex = indices.size();
    vertices.resize(firstVertex + static_cast<std::size_t>(vertexCount));
    indices.resize(firstIndex + static_cast<std::size_t>(indexCount));
    return {vertices.data() + firstVertex, indices.data() + firstIndex, baseVertex};
}

void DrawRecording::AppendBlur(int iterations, float spread, glm::vec4 dim) {
    Block& block = blocks.emplace_back();
    block.blur = true;
    block.iterations = iterations;
    block.spread = spread;
    block.dim = dim;
}

void DrawList::Replay(const DrawRecording& recording) {
    std::size_t firstVertex = vertexCount_, firstIndex = indexCount_;
    // Room for the whole recording is made at once, so the loop below never reallocates.
    Grow(recording.vertices.size(), recording.indices.size());
    const DrawVertex* from = recording.vertices.data();
    const int* in = recording.indices.data();
    for (const DrawRecording::Block& block : recording.blocks) {
        if (block.blur) {
            Blur(block.iterations, block.spread, block.dim);
            continue;
        }
        const int base = AddToBatch(block.texture, block.material, block.blend, block.vertexCount,
                                    block.indexCount, firstVertex, firstIndex);
        // Counts kept in locals: the writes below could otherwise change them for the compiler.
        const int vertices = block.vertexCount, indices = block.indexCount;
        DrawVertex* to = vertices_.data() + firstVertex;
        for (int v = 0; v < vertices; ++v)
            to[v] = from[v];
        // Index 2 of a block that joins a batch already holding 4 vertices becomes 6.
        int* out = indices_.data() + firstIndex;
        for (int j = 0; j < indices; ++j)
            out[j] = in[j] + base;
        from += vertices;
        in += indices;
        firstVertex += static_cast<std::size_t>(vertices);
        firstIndex += static_cast<std::size_t>(indices);
    }
}

}  // namespace engine
