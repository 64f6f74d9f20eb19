/*
 * Makes the surfaces the interface draws from and turns shapes in local space into indexed
 * triangles in a draw list. A UiMeshWriter transforms each point as it is added, and AddTriangle
 * takes the indices AddVertex returned, opening or extending the command at the list's end.
 * Texture ids come from one atomic counter, so textures made on different threads still get
 * different ids.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <atomic>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Counting starts at 1, so 0 is not handed out as an id.
std::atomic<std::uint64_t> nextTextureId{1};
}

std::shared_ptr<UiTexture> UiTexture::Adopt(SDL_Surface* surface) {
    if (!surface) {
        LogError("UiTexture: no surface to adopt");
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The source is freed before the result is checked, so a failed conversion still uses up
        // the caller's surface.
        SDL_FreeSurface(surface);
        if (!converted) {
            LogError("UiTexture: cannot convert a surface to RGBA: %s", SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    return std::make_shared<UiTexture>(Key{}, surface);
}

std::shared_ptr<UiTexture> UiTexture::Create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        LogError("UiTexture: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, 0);
    return std::make_shared<UiTexture>(Key{}, surface);
}

UiTexture::UiTexture(Key, SDL_Surface* surface) : surface_(surface), id_(nextTextureId++) {}

UiTexture::~UiTexture() {
    SDL_FreeSurface(surface_);
}

int UiTexture::Width() const {
    return surface_->w;
}

int UiTexture::Height() const {
    return surface_->h;
}

UiColor8 ToColor8(glm::vec4 color) {
    auto channel = [](float v) {
        // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

UiMeshWriter::UiMeshWriter(UiDrawList& list, const glm::mat4& localToScreen, UiColor8 color)
    : list_(list), localToScreen_(localToScreen), color_(color) {}

void UiMeshWriter::SetTexture(const UiTexture* texture) {
    // Only closes the command. The next triangle opens one, so a switch that draws nothing leaves
    // no empty command behind.
    if (texture != texture_) commandOpen_ = false;
    texture_ = texture;
}

// The last command is extended only when its indices end where the next ones go: firstIndex 6 and
// indexCount 6 join when the list holds 12.
void UiMeshWriter::EnsureCommand() {
    if (commandOpen_) return;
    commandOpen_ = true;
    // Consecutive graphics on the same texture share one command.
    if (!list_.commands.empty() && list_.commands.back().texture == texture_ &&
        list_.commands.back().firstIndex + list_.commands.back().indexCount == list_.indices.size())
        return;
    list_.commands.push_back({texture_, static_cast<std::uint32_t>(list_.indices.size()), 0});
}

int UiMeshWriter::AddVertex(glm::vec2 p, glm::vec2 uv) {
    // The result's w is ignored, so the matrix must be affine.
    const glm::vec4 screen = localToScreen_ * glm::vec4(p, 0.0f, 1.0f);
    list_.vertices.push_back({screen.x, screen.y, color_, uv.x, uv.y});
    return static_cast<int>(list_.vertices.size()) - 1;
}

void UiMeshWriter::AddTriangle(int a, int b, int c) {
    EnsureCommand();
    list_.indices.push_back(a);
    list_.indices.push_back(b);
    list_.indices.push_back(c);
    list_.commands.back().indexCount += 3;
}

void UiMeshWriter::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax) {
    // uvMin.y belongs to the top edge (max.y): textures run top to bottom.
    const int a = AddVertex({min.x, min.y}, {uvMin.x, uvMax.y});
    const int b = AddVertex({max.x, min.y}, {uvMax.x, uvMax.y});
    const int c = AddVertex({max.x, max.y}, {uvMax.x, uvMin.y});
    const int d = AddVertex({min.x, max.y}, {uvMin.x, uvMin.y});
    // Both triangles share the diagonal a-c, so a quad costs four vertices and six indices.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

glm::mat4 LocalToScreen(const glm::mat4& localToWorld, int screenHeight) {
    glm::mat4 flip(1.0f);
    // Maps y to screenHeight - y: at height 600, y 100 becomes 500. The flip is on the left
    // because it applies after the world transform.
    flip[1][1] = -1.0f;
    flip[3][1] = static_cast<float>(screenHeight);
    return flip * localToWorld;
}

}  // namespace engine
