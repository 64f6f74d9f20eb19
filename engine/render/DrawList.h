#pragma once
// DrawList: one frame's drawing as every backend receives it, built the same way whatever the
// backend: screen-space triangles in batches, screen clears and blurs. Consecutive triangles
// with the same texture, material and blend merge into one batch, so a backend issues one draw
// call per batch.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

// Blur passes beyond this are not run.
inline constexpr int MAX_BLUR_ITERATIONS = 6;

// Pixels from the top-left of the output; texture coordinates from the texture's top-left.
// The layout is SDL_Vertex's, so the SDL backend passes these on without copying.
struct DrawVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// Storage for a frame's vertices and indices: growing it leaves the new room unwritten (every
// append writes all of it), where std::vector's resize would first zero it.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template <class T>
using DrawBuffer = std::vector<T, UninitializedAllocator<T>>;

// A broken transform (NaN, or far beyond any screen) must not reach the rasterizer: every
// position written into a list is clamped to this.
inline constexpr float MAX_DRAW_COORDINATE = 1e6f;
inline float SafeDrawCoordinate(float x) {
    return x > -MAX_DRAW_COORDINATE ? (x < MAX_DRAW_COORDINATE ? x : MAX_DRAW_COORDINATE)
                                    : -MAX_DRAW_COORDINATE;  // NaN reads as the low end
}

// Room for new triangles: write the vertices and indices asked for, each index being
// baseVertex plus the vertex's place in this block. Valid until the next append.
struct DrawSpan {
    DrawVertex* vertices;
    int* indices;
    int baseVertex;
};

struct DrawKey {
    const Texture* texture = nullptr;
    std::uint32_t material = 0;
    BlendMode blend = BlendMode::Alpha;
    friend bool operator==(const DrawKey&, const DrawKey&) = default;
};

struct DrawCommand {
    enum class Type : std::uint8_t { Clear, Triangles, Blur };
    Type type = Type::Triangles;
    DrawKey key;
    std::shared_ptr<const Texture> texture;  // kept alive until the frame is drawn
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;     // indices count from firstVertex
    glm::vec4 color{0.0f};  // Clear: the colour; Blur: the dimming drawn over the result
    int iterations = 0;     // Blur
    float spread = 0.0f;    // Blur
};

// Triangles kept to be appended to a DrawList frame after frame (the interface keeps what each
// canvas built in one). Blocks are runs of one texture, material and blend, in drawing order;
// indices count from their block's first vertex. A blur block holds no triangles: replayed, it
// blurs everything drawn before it (a screen message's backdrop).
struct DrawRecording {
    struct Block {
        std::shared_ptr<const Texture> texture;
        std::uint32_t material = 0;
        BlendMode blend = BlendMode::Alpha;
        int vertexCount = 0;
        int indexCount = 0;
        bool blur = false;
        int iterations = 0;
        float spread = 0.0f;
        glm::vec4 dim{0.0f};
    };
    std::vector<Block> blocks;
    DrawBuffer<DrawVertex> vertices;
    DrawBuffer<int> indices;

    void Clear();
    // Room for triangles at the end: in the last block when it has the same texture, material
    // and blend, else in a new one. baseVertex is where the new vertices start in that block.
    DrawSpan Append(const std::shared_ptr<const Texture>& texture, std::uint32_t material,
                    BlendMode blend, int vertexCount, int indexCount);
    // A blur of everything before it, as DrawList::Blur.
    void AppendBlur(int iterations, float spread, glm::vec4 dim);
};

class DrawList {
public:
    using Block = DrawSpan;

    // Starts a new frame for an output of this many pixels.
    void Reset(glm::ivec2 outputSize);
    glm::ivec2 OutputSize() const { return outputSize_; }

    void Clear(glm::vec4 color);
    // Blurs everything drawn so far, then dims it with `dim` (alpha-blended). Iterations are
    // limited to 0..MAX_BLUR_ITERATIONS and the spread to 0..1.
    void Blur(int iterations, float spread, glm::vec4 dim);
    Block Append(const std::shared_ptr<const Texture>& texture, std::uint32_t material,
                 BlendMode blend, int vertexCount, int indexCount);

    // Appends the recorded blocks, in order, exactly as appending each block's triangles here
    // would have.
    void Replay(const DrawRecording& recording);

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    std::span<const DrawVertex> Vertices() const { return {vertices_.data(), vertexCount_}; }
    std::span<const int> Indices() const { return {indices_.data(), indexCount_}; }

    // Triangle batches in the list (the draw calls a backend makes).
    int BatchCount() const { return batches_; }
    // Blocks appended, and how many runs of equal texture-and-material keys they form in order.
    int Submissions() const { return submissions_; }
    int Runs() const { return runs_; }

private:
    // Counts a block into the batches (a new one unless its key is the last batch's); returns
    // where its vertices start in the batch.
    int AddToBatch(const std::shared_ptr<const Texture>& texture, std::uint32_t material,
                   BlendMode blend, int vertexCount, int indexCount, std::size_t firstVertex,
                   std::size_t firstIndex);
    // Room for this many more vertices and indices.
    void Grow(std::size_t vertexCount, std::size_t indexCount);

    glm::ivec2 outputSize_{0};
    std::vector<DrawCommand> commands_;
    // Sized to their capacity; the counts say how much of them the frame uses.
    DrawBuffer<DrawVertex> vertices_;
    DrawBuffer<int> indices_;
    std::size_t vertexCount_ = 0;
    std::size_t indexCount_ = 0;
    int batches_ = 0;
    int submissions_ = 0;
    int runs_ = 0;
    bool hasLastKey_ = false;
    DrawKey lastKey_;
};

}  // namespace engine
