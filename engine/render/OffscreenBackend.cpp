/*
 * Owns an SDL surface and the software renderer that draws into it, and reads the result back.
 * Create checks the size and makes both; the object then owns them until its destructor. The
 * readers flush the renderer first, because SDL queues drawing and the surface could otherwise
 * lack the latest commands.
 */
#include "engine/render/OffscreenBackend.h"

#include <cstring>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {

std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || size.x > MAX_IMAGE_SIDE || size.y > MAX_IMAGE_SIDE) {
        LogError("offscreen image size %dx%d is outside 1..%d", size.x, size.y, MAX_IMAGE_SIDE);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        LogError("offscreen image %dx%d cannot be made: %s", size.x, size.y, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        LogError("offscreen renderer cannot be made: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The private Key lets make_unique call a public constructor while steering callers to Create.
    return std::make_unique<OffscreenBackend>(Key{}, surface, renderer);
}

OffscreenBackend::OffscreenBackend(Key, SDL_Surface* surface, SDL_Renderer* renderer)
    : SdlBackend(renderer), surface_(surface) {}

OffscreenBackend::~OffscreenBackend() {
    // ReleaseAll runs while the renderer still exists, and the surface goes last because the
    // renderer draws into it.
    ReleaseAll();
    SDL_DestroyRenderer(Renderer());
    SDL_FreeSurface(surface_);
}

void OffscreenBackend::Present() {
    SDL_RenderFlush(Renderer());
}

std::vector<std::uint8_t> OffscreenBackend::ReadPixels() const {
    SDL_RenderFlush(Renderer());
    const int width = surface_->w, height = surface_->h;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    SDL_LockSurface(surface_);
    // Converts from the surface's own format and pitch to rows packed at width * 4 bytes, in R, G,
    // B, A byte order on any machine.
    SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    SDL_UnlockSurface(surface_);
    return rgba;
}

glm::u8vec4 OffscreenBackend::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return glm::u8vec4(0);
    SDL_RenderFlush(Renderer());
    // Screen y counts from the bottom, surface rows from the top: in an image 100 high, y 0 is row
    // 99.
    const int row = surface_->h - 1 - y;
    SDL_LockSurface(surface_);
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4,
                sizeof(value));
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    SDL_UnlockSurface(surface_);
    return {r, g, b, a};
}

bool OffscreenBackend::SaveScreenshot(const std::string& path) const {
    const std::vector<std::uint8_t> rgba = ReadPixels();
    std::string error;
    if (!WritePng(path, surface_->w, surface_->h, rgba.data(), &error)) {
        LogError("screenshot not saved: %s", error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
