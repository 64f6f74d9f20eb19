#pragma once
// FigureCanvas: an offscreen picture of skeleton figures, drawn the way the game draws them:
// a SkeletonRenderer's triangles go through the engine's DrawContext into a DrawList, with the
// images from a SpriteLibrary, and the offscreen backend turns the list into pixels. The
// contact sheet and the art tests both look at the frog through it.
//
// Canvas coordinates are pixels from the bottom-left corner.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"

namespace engine {
class OffscreenBackend;
class SkeletonRenderer;
class SpriteLibrary;
}  // namespace engine

namespace contactsheet {

class FigureCanvas {
public:
    // nullptr, with the backend's logged line, when the picture cannot be made.
    static std::unique_ptr<FigureCanvas> Create(glm::ivec2 size, engine::SpriteLibrary& sprites);
    ~FigureCanvas();
    FigureCanvas(const FigureCanvas&) = delete;
    FigureCanvas& operator=(const FigureCanvas&) = delete;

    glm::ivec2 Size() const { return size_; }

    // Starts the picture again, filled with one colour.
    void Clear(glm::vec4 color);
    // The renderer's figure as it stands now, its object origin at `origin`, `pixelsPerUnit`
    // canvas pixels to a world unit.
    void DrawFigure(engine::SkeletonRenderer& renderer, glm::vec2 origin, float pixelsPerUnit);
    // A sprite from the library, centred at `center`.
    void DrawSprite(const std::string& name, glm::vec2 center, float pixelsPerUnit,
                    glm::vec4 tint = glm::vec4(1.0f));
    // An untextured rectangle (labels, panels).
    void DrawRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
    // A number in plain seven-segment digits, `height` pixels tall, its left edge at `at`.
    void DrawNumber(int value, int digits, glm::vec2 at, float height, glm::vec4 color);

    // Draws everything queued since Clear; RGBA, rows from the top.
    std::vector<std::uint8_t> Pixels();
    // Writes the picture as a PNG; false with one logged line naming the path.
    bool Save(const std::string& path);

private:
    FigureCanvas(glm::ivec2 size, engine::SpriteLibrary& sprites,
                 std::unique_ptr<engine::OffscreenBackend> backend);
    void Render();

    glm::ivec2 size_;
    engine::SpriteLibrary& sprites_;
    std::unique_ptr<engine::OffscreenBackend> backend_;
    engine::DrawList list_;
    engine::DrawContext context_;
    bool dirty_ = true;
    // Scratch for one batch.
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<int> indices_;
};

}  // namespace contactsheet
