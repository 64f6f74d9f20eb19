/*
 * Draws a DrawList through an SDL_Renderer, keeping a GPU-side copy of each engine texture it
 * meets. Execute walks the commands in order, and textured batches go through Upload, which reuses
 * the cached copy until the texture's version changes. A frame with a blur is drawn into frame_
 * instead of the screen, so that RunBlur can read it back, and is copied to the screen at the end.
 * The cache is keyed by texture id, and entries leave it when the texture listener reports a
 * release or ReleaseAll runs.
 */
#include "engine/render/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include <SDL.h>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

// Execute hands DrawVertex arrays to SDL by pointer cast, without copying, so a layout change on
// either side has to stop the build here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Blur passes shift copies by up to spread x (pass + 1) pixels of the half-size picture, scaled
// so a tall screen blurs as much as this reference height does.
constexpr float BLUR_REFERENCE_HEIGHT = 480.0f;

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
    }
    // Reached only by a value outside the listed modes, which then blends as Alpha.
    return SDL_BLENDMODE_BLEND;
}

// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255. The
// clamp comes first because converting an out-of-range float to Uint8 is undefined.
Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

SdlBackend::SdlBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    AddTextureListener(*this);
    SDL_RendererInfo info;
    // Asked once and kept. The && order means info is read only after SDL has filled it in; a null
    // renderer or a failed query counts as not software.
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlBackend::~SdlBackend() {
    ReleaseAll();
    RemoveTextureListener(*this);
}

// Leaves the map empty and the targets null, so a second call, such as the destructor's after an
// owner's early one, finds nothing to free.
void SdlBackend::ReleaseAll() {
    for (auto& [id, cached] : textures_) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    }
    textures_.clear();
    ReleaseTargets();
}

void SdlBackend::ReleaseTargets() {
    for (SDL_Texture** target : {&frame_, &blurA_, &blurB_}) {
        if (*target) SDL_DestroyTexture(*target);
        *target = nullptr;
    }
    targetSize_ = glm::ivec2(0);
}

// A texture that was never drawn here has no entry, and its release is ignored.
void SdlBackend::OnTextureReleased(std::uint64_t textureId) {
    auto found = textures_.find(textureId);
    if (found == textures_.end()) return;
    if (found->second.texture) SDL_DestroyTexture(found->second.texture);
    textures_.erase(found);
}

glm::ivec2 SdlBackend::OutputSize() const {
    int width = 0, height = 0;
    // Never less than 1x1, even without a renderer or when the query fails, so sizes derived from
    // it stay positive.
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return {1, 1};
    return {std::max(width, 1), std::max(height, 1)};
}

// Returns the SDL copy of a texture, or nullptr when it cannot be made. A failure is remembered
// with its version, so the same pixels are not retried and logged every frame; a new version gets
// a fresh attempt.
SDL_Texture* SdlBackend::Upload(const Texture& texture) {
    Cached& cached = textures_[texture.Id()];
    if (cached.failed && cached.version == texture.Version()) return nullptr;
    if (cached.texture && cached.version == texture.Version()) {
        // The filter is compared apart from the version, so changing it costs no new upload.
        if (cached.filter != texture.filter) {
            SDL_SetTextureScaleMode(cached.texture, texture.filter == TextureFilter::Linear
                                                        ? SDL_ScaleModeLinear
                                                        : SDL_ScaleModeNearest);
            cached.filter = texture.filter;
        }
        return cached.texture;
    }

    // When only the pixels changed, the SDL texture is kept and overwritten; a new size needs a
    // new one.
    int oldWidth = 0, oldHeight = 0;
    if (cached.texture) SDL_QueryTexture(cached.texture, nullptr, nullptr, &oldWidth, &oldHeight);
    if (cached.texture && (oldWidth != texture.Width() || oldHeight != texture.Height())) {
        SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    cached.version = texture.Version();
    cached.failed = false;
    if (!cached.texture) {
        // The renderer's own pixel order, so the software renderer blits without converting.
        cached.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              texture.Width(), texture.Height());
    }
    const int pitch = texture.Width() * 4;
    // A member buffer, so its memory is reused between uploads. Both formats take 4 bytes a pixel,
    // hence one pitch for source and result.
    converted_.resize(texture.Pixels().size());
    if (!cached.texture ||
        SDL_ConvertPixels(texture.Width(), texture.Height(), SDL_PIXELFORMAT_RGBA32,
                          texture.Pixels().data(), pitch, SDL_PIXELFORMAT_ARGB8888,
                          converted_.data(), pitch) != 0 ||
        SDL_UpdateTexture(cached.texture, nullptr, converted_.data(), pitch) != 0) {
        LogError("texture '%s' (%dx%d) cannot be made for drawing: %s; its draws are skipped",
                 texture.Name().c_str(), texture.Width(), texture.Height(), SDL_GetError());
        if (cached.texture) SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
        cached.failed = true;
        return nullptr;
    }
    cached.filter = texture.filter;
    SDL_SetTextureScaleMode(cached.texture, texture.filter == TextureFilter::Linear
                                                ? SDL_ScaleModeLinear
                                                : SDL_ScaleModeNearest);
    return cached.texture;
}

bool SdlBackend::EnsureTargets(glm::ivec2 size) {
    // frame_ stands for all three targets, since they are made and released together.
    if (frame_ && targetSize_ == size) return true;
    ReleaseTargets();
    // 1080x1920 gives 540x960; the floor of 1 keeps a one-pixel side from becoming 0.
    const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               size.x, size.y);
    blurA_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               half.x, half.y);
    blurB_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               half.x, half.y);
    if (!frame_ || !blurA_ || !blurB_) {
        // Logged once per backend, though creation is tried again on each frame that blurs.
        if (!reportedTargetFailure_) {
            LogError("screen blur is off: render targets cannot be made (%s)", SDL_GetError());
            reportedTargetFailure_ = true;
        }
        ReleaseTargets();
        return false;
    }
    for (SDL_Texture* target : {frame_, blurA_, blurB_})
        SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    targetSize_ = size;
    return true;
}

void SdlBackend::RunBlur(int iterations, float spread) {
    int halfWidth = 0, halfHeight = 0;
    SDL_QueryTexture(blurA_, nullptr, nullptr, &halfWidth, &halfHeight);

    SDL_SetRenderTarget(renderer_, blurA_);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);

    const float scale = std::max(1.0f, static_cast<float>(halfHeight) / BLUR_REFERENCE_HEIGHT);
    for (int pass = 0; pass < iterations; ++pass) {
        // With spread 0.6 and a half height of 960, scale is 2 and three passes shift by 1.2, 2.4
        // and 3.6, rounded to 1, 2 and 4 pixels.
        const int offset =
            static_cast<int>(std::lround(spread * static_cast<float>(pass + 1) * scale));
        SDL_SetRenderTarget(renderer_, blurB_);
        SDL_SetTextureAlphaMod(blurA_, 255);
        SDL_SetTextureBlendMode(blurA_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, blurA_, nullptr, nullptr);
        if (offset > 0) {
            // Running mean: the k-th copy laid over at 1/(k+1) leaves all of them equal.
            SDL_SetTextureBlendMode(blurA_, SDL_BLENDMODE_BLEND);
            const int shifts[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                // The alphas are 128, 85, 64 and 51, so the unshifted copy and the four diagonal
                // ones each end up with about a fifth of the result.
                SDL_SetTextureAlphaMod(blurA_, static_cast<Uint8>(std::lround(255.0 / (k + 2))));
                const SDL_Rect to{shifts[k][0] * offset, shifts[k][1] * offset, halfWidth,
                                  halfHeight};
                SDL_RenderCopy(renderer_, blurA_, nullptr, &to);
            }
        }
        // The newest picture is always in blurA_, whatever the number of passes.
        std::swap(blurA_, blurB_);
    }

    // frame_ stays the render target afterwards, so later commands draw sharp over the blurred
    // picture.
    SDL_SetRenderTarget(renderer_, frame_);
    // This texture may have served as the source of an earlier pass and still carry that pass's
    // reduced alpha and blending.
    SDL_SetTextureAlphaMod(blurA_, 255);
    SDL_SetTextureBlendMode(blurA_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, blurA_, nullptr, nullptr);
    stats_.blurPasses += iterations;
}

void SdlBackend::Execute(const DrawList& list) {
    stats_ = {};
    if (!renderer_) return;
    const glm::ivec2 size = OutputSize();

    // The target has to be chosen before the first draw, so the list is searched for blurs ahead
    // of time. If the targets cannot be made, the frame goes straight to the screen unblurred.
    bool blurs = false;
    for (const DrawCommand& command : list.Commands())
        if (command.type == DrawCommand::Type::Blur && command.iterations > 0) blurs = true;
    const bool toTarget = blurs && EnsureTargets(size);
    SDL_SetRenderTarget(renderer_, toTarget ? frame_ : nullptr);

    const int* indices = list.Indices().data();
    for (const DrawCommand& command : list.Commands()) {
        switch (command.type) {
            case DrawCommand::Type::Clear:
                // Opaque: blurring and blending over the picture assume it.
                SDL_SetRenderDrawColor(renderer_, ToByte(command.color.r), ToByte(command.color.g),
                                       ToByte(command.color.b), 255);
                SDL_RenderClear(renderer_);
                break;
            case DrawCommand::Type::Triangles: {
                if (command.vertexCount <= 0 || command.indexCount <= 0) break;
                SDL_Texture* texture = nullptr;
                if (command.texture) {
                    texture = Upload(*command.texture);
                    if (!texture) break;
                    // Set for every batch, because batches with different blends can share one
                    // cached texture. Without a texture, SDL takes the blend from the renderer's
                    // draw mode instead.
                    SDL_SetTextureBlendMode(texture, ToSdl(command.key.blend));
                } else {
                    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(command.key.blend));
                }
                // Indices count from the batch's own first vertex, as SDL sees only this slice.
                const DrawVertex* from = list.Vertices().data() + command.firstVertex;
                const int* order = indices + command.firstIndex;
                int vertexCount = command.vertexCount, indexCount = command.indexCount;
                // A side of 0 tells Rewrite there are no texels, which leaves only the cutting of
                // far-reaching triangles.
                const int side = command.texture
                                     ? std::max(command.texture->Width(), command.texture->Height())
                                     : 0;
                if (software_ && softwareGeometry_.Rewrite(
                                     {from, static_cast<std::size_t>(vertexCount)},
                                     {order, static_cast<std::size_t>(indexCount)}, side, size)) {
                    // These buffers belong to softwareGeometry_ and are overwritten by the next
                    // Rewrite, so they are drawn at once.
                    from = softwareGeometry_.Vertices().data();
                    order = softwareGeometry_.Indices().data();
                    vertexCount = static_cast<int>(softwareGeometry_.Vertices().size());
                    indexCount = static_cast<int>(softwareGeometry_.Indices().size());
                }
                SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(from),
                                   vertexCount, order, indexCount);
                ++stats_.drawCalls;
                break;
            }
            case DrawCommand::Type::Blur:
                if (toTarget && command.iterations > 0)
                    RunBlur(command.iterations, std::clamp(command.spread, 0.0f, 1.0f));
                // Dimming does not depend on the blur: it also applies with 0 iterations or
                // without render targets.
                if (command.color.a > 0.0f) {
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer_, ToByte(command.color.r),
                                           ToByte(command.color.g), ToByte(command.color.b),
                                           ToByte(command.color.a));
                    SDL_RenderFillRect(renderer_, nullptr);
                }
                break;
        }
    }

    if (toTarget) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // Blending is off so that the finished picture replaces what the screen held.
        SDL_SetTextureAlphaMod(frame_, 255);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
}

void SdlBackend::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
