/*
 * Queues figures, sprites, rectangles and digits as draw commands and turns them into pixels only
 * when the picture is read or saved. The drawing methods write through one context into one list,
 * and each marks the canvas dirty; Pixels and Save then run the list through the offscreen backend
 * if anything has changed. Clear starts the list afresh, and the constructor calls it, so a new
 * canvas is ready to draw on. The sprite library is held by reference and must outlive the canvas.
 */
#include "tools/contactsheet/FigureCanvas.h"

#include <string>

#include <glm/mat4x4.hpp>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/SpriteLibrary.h"

namespace contactsheet {
namespace {

// Which of the seven segments (a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle) light up for each digit.
constexpr const char* SEGMENTS[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                      "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

}  // namespace

// The constructor is private, so std::make_unique cannot reach it and new is used. It receives a
// backend that is already known to exist, and the other methods use it without a check.
std::unique_ptr<FigureCanvas> FigureCanvas::Create(glm::ivec2 size,
                                                   engine::SpriteLibrary& sprites) {
    auto backend = engine::OffscreenBackend::Create(size);
    if (!backend) return nullptr;
    return std::unique_ptr<FigureCanvas>(new FigureCanvas(size, sprites, std::move(backend)));
}

// The context is bound to list_, which the class declares first so that it is constructed first;
// keep that order.
FigureCanvas::FigureCanvas(glm::ivec2 size, engine::SpriteLibrary& sprites,
                           std::unique_ptr<engine::OffscreenBackend> backend)
    : size_(size),
      sprites_(sprites),
      backend_(std::move(backend)),
      context_(list_, glm::mat4(1.0f)) {
    Clear(glm::vec4(0.0f));
}

// Defined here because the header only forward-declares OffscreenBackend, and unique_ptr needs the
// complete type to delete it.
FigureCanvas::~FigureCanvas() = default;

void FigureCanvas::Clear(glm::vec4 color) {
    list_.Reset(size_);
    // The context maps from the list's output size, which Reset has just set.
    context_.SetWorldToOutput(glm::mat4(1.0f));
    list_.Clear(color);
    dirty_ = true;
}

// Every mesh batch has one image and becomes one Triangles call, in mesh order, so later batches
// lie over earlier ones. Positions are turned into canvas pixels here, which is why the matrix
// passed on is the identity.
void FigureCanvas::DrawFigure(engine::SkeletonRenderer& renderer, glm::vec2 origin,
                              float pixelsPerUnit) {
    const engine::SkeletonMesh& mesh = renderer.BuildMesh();
    const engine::Material& material = *engine::Material::Default();
    for (const auto& batch : mesh.Batches()) {
        // Emptied for each batch because its indices count from its own first vertex; the vectors
        // keep their capacity.
        positions_.clear();
        uvs_.clear();
        colors_.clear();
        indices_.clear();
        for (const auto& vertex : batch.vertices) {
            // With the origin at (136, 2180) and 110 pixels per unit, a vertex at (0.5, -0.5)
            // lands on (191, 2125).
            positions_.emplace_back(origin + vertex.position * pixelsPerUnit, 0.0f);
            // Skeleton uvs start at the image's top-left; draw uvs have v going up.
            uvs_.emplace_back(vertex.uv.x, 1.0f - vertex.uv.y);
            colors_.push_back(vertex.color);
        }
        for (std::uint32_t index : batch.indices)
            indices_.push_back(static_cast<int>(index));
        const auto sprite = sprites_.Get(batch.image);
        context_.Triangles(material, engine::DrawImage::Of(sprite.get()), glm::mat4(1.0f),
                           glm::vec4(1.0f), positions_, uvs_, colors_, indices_);
    }
    dirty_ = true;
}

// The sprite's local origin lands on `center`: local bounds from -0.5 to 0.5 at 110 pixels per
// unit reach 55 pixels to each side.
void FigureCanvas::DrawSprite(const std::string& name, glm::vec2 center, float pixelsPerUnit,
                              glm::vec4 tint) {
    const auto sprite = sprites_.Get(name);
    const glm::vec2 min = center + sprite->LocalMin() * pixelsPerUnit;
    const glm::vec2 max = center + sprite->LocalMax() * pixelsPerUnit;
    const glm::vec3 corners[4] = {
        {min.x, min.y, 0.0f}, {max.x, min.y, 0.0f}, {max.x, max.y, 0.0f}, {min.x, max.y, 0.0f}};
    // Listed in the order of the corners, from bottom left counter-clockwise; change both together
    // or the image turns or flips.
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    context_.Quad(*engine::Material::Default(), engine::DrawImage::Of(sprite.get()),
                  glm::mat4(1.0f), corners, uvs, tint);
    dirty_ = true;
}

void FigureCanvas::DrawRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    const glm::vec3 corners[4] = {
        {min.x, min.y, 0.0f}, {max.x, min.y, 0.0f}, {max.x, max.y, 0.0f}, {min.x, max.y, 0.0f}};
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    context_.Quad(*engine::Material::Default(), engine::DrawImage{}, glm::mat4(1.0f), corners, uvs,
                  color);
    dirty_ = true;
}

// `digits` is a minimum: 7 with two digits shows as "07", while 123 stays "123". A minus sign is
// not drawn.
void FigureCanvas::DrawNumber(int value, int digits, glm::vec2 at, float height, glm::vec4 color) {
    // w is the digit's width, t the stroke's thickness and h half the height: for 28 pixels these
    // are 14, 3.36 and 14.
    const float w = height * 0.5f, t = height * 0.12f, h = height * 0.5f;
    std::string text = std::to_string(value < 0 ? -value : value);
    while (static_cast<int>(text.size()) < digits)
        text.insert(text.begin(), '0');
    glm::vec2 pen = at;
    for (char ch : text) {
        for (const char* s = SEGMENTS[ch - '0']; *s; ++s) {
            switch (*s) {
                case 'a':
                    DrawRect(pen + glm::vec2(0, 2 * h - t), pen + glm::vec2(w, 2 * h), color);
                    break;
                case 'b':
                    DrawRect(pen + glm::vec2(w - t, h), pen + glm::vec2(w, 2 * h), color);
                    break;
                case 'c':
                    DrawRect(pen + glm::vec2(w - t, 0), pen + glm::vec2(w, h), color);
                    break;
                case 'd':
                    DrawRect(pen, pen + glm::vec2(w, t), color);
                    break;
                case 'e':
                    DrawRect(pen, pen + glm::vec2(t, h), color);
                    break;
                case 'f':
                    DrawRect(pen + glm::vec2(0, h), pen + glm::vec2(t, 2 * h), color);
                    break;
                case 'g':
                    DrawRect(pen + glm::vec2(0, h - t / 2), pen + glm::vec2(w, h + t / 2), color);
                    break;
            }
        }
        // The gap between digits is one and a half strokes, so at height 28 the pen moves 19.04
        // pixels.
        pen.x += w + t * 1.5f;
    }
}

// The list is kept after it has run, so drawing more and rendering again replays everything since
// Clear. Without new drawing, Pixels followed by Save executes it once.
void FigureCanvas::Render() {
    if (!dirty_) return;
    backend_->Execute(list_);
    backend_->Present();
    dirty_ = false;
}

std::vector<std::uint8_t> FigureCanvas::Pixels() {
    Render();
    return backend_->ReadPixels();
}

bool FigureCanvas::Save(const std::string& path) {
    Render();
    return backend_->SaveScreenshot(path);
}

}  // namespace contactsheet
