#pragma once
// RenderBackend: what turns a frame's DrawList into pixels. The SDL backend draws through an
// SDL_Renderer, the offscreen one into memory (screenshots), the null one nowhere (headless runs
// and benchmarks). Every backend receives the same list.

#include <glm/vec2.hpp>

namespace engine {

class DrawList;

struct BackendStats {
    int drawCalls = 0;   // triangle batches drawn
    int blurPasses = 0;  // blur passes run
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Pixels the frame covers.
    virtual glm::ivec2 OutputSize() const = 0;
    // Draws one whole frame.
    virtual void Execute(const DrawList& list) = 0;
    // Shows the frame drawn last (where there is a screen).
    virtual void Present() {}

    // Of the last Execute.
    const BackendStats& Stats() const { return stats_; }

protected:
    BackendStats stats_;
};

// Draws nothing; counts what it would have drawn.
class NullBackend final : public RenderBackend {
public:
    explicit NullBackend(glm::ivec2 outputSize = {1080, 1920}) : outputSize_(outputSize) {}
    void SetOutputSize(glm::ivec2 size) { outputSize_ = size; }
    glm::ivec2 OutputSize() const override { return outputSize_; }
    void Execute(const DrawList& list) override;

private:
    glm::ivec2 outputSize_;
};

}  // namespace engine
