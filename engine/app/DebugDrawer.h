#pragma once
// Draws every DebugBox of the loaded scenes through DebugView, in hierarchy order, during the
// frame's render step. The app clears and presents around the frame; this only draws.

#include <vector>

#include "engine/core/Runtime.h"

struct SDL_Renderer;

namespace engine {

class DebugBox;

class DebugDrawer final : public FrameModule {
public:
    // The renderer is borrowed: it must outlive this drawer's registration.
    explicit DebugDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}

    void Render() override;

    // Boxes drawn in the latest Render (tests).
    int DrawnCount() const { return drawn_; }

private:
    SDL_Renderer* renderer_;
    std::vector<DebugBox*> boxes_;  // reused each frame
    int drawn_ = 0;
};

}  // namespace engine
