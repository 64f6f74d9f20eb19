#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace engine {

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
    command.spread = spread > 0.0f ? std::min(spread, 1.0f) : 0.0f;
    command.color = dim;
    commands_.push_back(std::move(command));
    hasLastKey_ = false;
}

DrawList::Block DrawList::Append(const std::shared_ptr<const Texture>& texture,
                                 std::uint32_t material, BlendMode blend, int vertexCount,
                                 int indexCount) {
    const DrawKey key{texture.get(), material, blend};
    ++submissions_;
    if (!hasLastKey_ || !(lastKey_ == key)) ++runs_;
    hasLastKey_ = true;
    lastKey_ = key;

    const bool merge = !commands_.empty() &&
                       commands_.back().type == DrawCommand::Type::Triangles &&
                       commands_.back().key == key;
    if (!merge) {
        DrawCommand command;
        command.type = DrawCommand::Type::Triangles;
        command.key = key;
        command.texture = texture;
        command.firstVertex = static_cast<int>(vertexCount_);
        command.firstIndex = static_cast<int>(indexCount_);
        commands_.push_back(std::move(command));
        ++batches_;
    }
    DrawCommand& batch = commands_.back();
    const int baseVertex = batch.vertexCount;
    batch.vertexCount += vertexCount;
    batch.indexCount += indexCount;
    const std::size_t firstVertex = vertexCount_;
    const std::size_t firstIndex = indexCount_;
    vertexCount_ += static_cast<std::size_t>(vertexCount);
    indexCount_ += static_cast<std::size_t>(indexCount);
    if (vertexCount_ > vertices_.size())
        vertices_.resize(std::max(vertexCount_, 2 * vertices_.size()));
    if (indexCount_ > indices_.size()) indices_.resize(std::max(indexCount_, 2 * indices_.size()));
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
    if (blocks.empty() || blocks.back().texture != texture || blocks.back().material != material ||
        blocks.back().blend != blend) {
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

void DrawList::Replay(const DrawRecording& recording) {
    std::size_t vertex = 0, index = 0;
    for (const DrawRecording::Block& recorded : recording.blocks) {
        const Block block = Append(recorded.texture, recorded.material, recorded.blend,
                                   recorded.vertexCount, recorded.indexCount);
        std::memcpy(block.vertices, recording.vertices.data() + vertex,
                    sizeof(DrawVertex) * static_cast<std::size_t>(recorded.vertexCount));
        for (int j = 0; j < recorded.indexCount; ++j)
            block.indices[j] = recording.indices[index + j] + block.baseVertex;
        vertex += static_cast<std::size_t>(recorded.vertexCount);
        index += static_cast<std::size_t>(recorded.indexCount);
    }
}

}  // namespace engine
