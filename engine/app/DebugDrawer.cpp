/*
 * Draws the boxes of the current runtime straight through an SDL renderer. Render gathers them
 * anew on each call, takes their corners to world and then pixel positions, and counts the boxes
 * SDL accepted.
 */
#include "engine/app/DebugDrawer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/DebugBox.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Clamping keeps the cast in range and the added 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 =
// 128, and 1.0 gives 255.5, cut to 255.
Uint8 ColorByte(float channel) {
    return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void DebugDrawer::Render() {
    // Reset before the early return, so a call without a renderer or runtime counts 0 and not the
    // previous frame's boxes.
    drawn_ = 0;
    if (!renderer_ || !Runtime::HasCurrent()) return;
    boxes_.clear();
    Runtime::Current().FindObjectsOfType(boxes_, false);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (DebugBox* box : boxes_) {
        const glm::vec2 half = box->size * 0.5f;
        // The corners through the object's whole transform: its rotation, scale and parents.
        const glm::vec3 local[4] = {{-half.x, -half.y, 0.0f},
                                    {half.x, -half.y, 0.0f},
                                    {half.x, half.y, 0.0f},
                                    {-half.x, half.y, 0.0f}};
        const SDL_Color color{ColorByte(box->color.r), ColorByte(box->color.g),
                              ColorByte(box->color.b), ColorByte(box->color.a)};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 pixel =
                DebugView::WorldToPixel(box->transform->TransformPoint(local[i]));
            vertices[i] = SDL_Vertex{{pixel.x, pixel.y}, color, {0.0f, 0.0f}};
        }
        static const int INDICES[6] = {0, 1, 2, 0, 2, 3};
        if (SDL_RenderGeometry(renderer_, nullptr, vertices, 4, INDICES, 6) == 0) ++drawn_;
    }
}

}  // namespace engine
