/*
 * Draws indexed triangles through an SDL software renderer bound to an in-memory surface, so
 * pixels can be read straight back. Create makes the surface first and the renderer on top of it.
 * Draw takes each command's texture from the cache that Upload keeps, and flushes at the end so
 * that Pixel and SaveBmp see the result.
 */
#include "engine/ui/UiRasterizer.h"

#include <cstddef>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

// The draw list promises SDL_Vertex's layout.
static_assert(sizeof(UiVertex) == sizeof(SDL_Vertex));
// Draw casts the vertex array to SDL_Vertex without copying, so the offsets must match as well as
// the size.
static_assert(offsetof(UiVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(UiVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(UiVertex, u) == offsetof(SDL_Vertex, tex_coord));

std::unique_ptr<UiRasterizer> UiRasterizer::Create(int width, int height) {
    if (width <= 0 || height <= 0) {
        LogError("UiRasterizer: a %dx%d picture is not possible", width, height);
        return nullptr;
    }
    // RGBA32 puts the bytes in memory as R, G, B, A on either byte order, which Pixel relies on.
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        LogError("UiRasterizer: cannot make a %dx%d picture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        LogError("UiRasterizer: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::make_unique<UiRasterizer>(Key{}, target, renderer);
}

UiRasterizer::UiRasterizer(Key, SDL_Surface* target, SDL_Renderer* renderer)
    : target_(target), renderer_(renderer) {}

// The renderer goes after its textures, since destroying it frees them too, and before the surface
// it draws into.
UiRasterizer::~UiRasterizer() {
    for (auto& [id, uploaded] : textures_)
        SDL_DestroyTexture(uploaded.texture);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
}

int UiRasterizer::Width() const {
    return target_->w;
}

int UiRasterizer::Height() const {
    return target_->h;
}

void UiRasterizer::Clear(glm::vec4 color) {
    const UiColor8 c = ToColor8(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    // Back to blending, which untextured commands in Draw take from the renderer.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// A cached copy is reused while its version matches: one made at version 3 is destroyed and remade
// once the texture reports 4. A failure leaves a null entry, so the next command with that texture
// tries again.
SDL_Texture* UiRasterizer::Upload(const UiTexture& texture) {
    Uploaded& uploaded = textures_[texture.Id()];
    if (uploaded.texture && uploaded.version == texture.Version()) return uploaded.texture;
    if (uploaded.texture) SDL_DestroyTexture(uploaded.texture);
    uploaded.texture = SDL_CreateTextureFromSurface(renderer_, texture.Surface());
    uploaded.version = texture.Version();
    if (!uploaded.texture) {
        LogError("UiRasterizer: cannot upload texture %llu: %s",
                 static_cast<unsigned long long>(texture.Id()), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded.texture, SDL_BLENDMODE_BLEND);
    return uploaded.texture;
}

void UiRasterizer::Draw(const UiDrawList& list) {
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
    for (const UiDrawCommand& command : list.commands) {
        if (command.indexCount == 0) continue;
        SDL_Texture* texture = nullptr;
        if (command.texture) {
            texture = Upload(*command.texture);
            if (!texture) continue;
        }
        // Indices count from the start of the whole vertex array, so all of it is passed each
        // time: firstIndex 6 with indexCount 6 draws two triangles from indices 6 to 11.
        SDL_RenderGeometry(renderer_, texture, vertices, static_cast<int>(list.vertices.size()),
                           list.indices.data() + command.firstIndex,
                           static_cast<int>(command.indexCount));
    }
    SDL_RenderFlush(renderer_);
}

UiColor8 UiRasterizer::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= target_->w || y >= target_->h) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may exceed width times 4: with a pitch of 48, pixel (2, 1)
    // starts at byte 48 + 8 = 56.
    const auto* row = static_cast<const std::uint8_t*>(target_->pixels) + y * target_->pitch;
    const std::uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool UiRasterizer::SaveBmp(const std::string& path) const {
    return SDL_SaveBMP(target_, path.c_str()) == 0;
}

}  // namespace engine
