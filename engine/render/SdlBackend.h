#pragma once
// SdlBackend: draws frames through an SDL_Renderer, one SDL_RenderGeometry call per batch of
// the DrawList (rewritten first where SDL's software renderer would misdraw it, see
// SoftwareGeometry). When a frame blurs, the picture is drawn into a texture first and blurred with
// render targets: downscaled, averaged with shifted copies once per pass, scaled back.
//
// Wiring: the app creates the window and its SDL_Renderer (no logical size or scale), makes an
// SdlBackend from it, and hands that to the RenderModule; the module presents every frame. The
// renderer must outlive the backend.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/RenderBackend.h"
#include "engine/render/SoftwareGeometry.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlBackend : public RenderBackend, private TextureListener {
public:
    explicit SdlBackend(SDL_Renderer* renderer);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    glm::ivec2 OutputSize() const override;
    void Execute(const DrawList& list) override;
    void Present() override;

    SDL_Renderer* Renderer() const { return renderer_; }

protected:
    // Frees every texture this backend made; the renderer's owner calls it before destroying
    // the renderer.
    void ReleaseAll();

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        TextureFilter filter = TextureFilter::Linear;
        bool failed = false;
    };

    void OnTextureReleased(std::uint64_t textureId) override;
    SDL_Texture* Upload(const Texture& texture);
    bool EnsureTargets(glm::ivec2 size);
    void ReleaseTargets();
    void RunBlur(int iterations, float spread);

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Cached> textures_;
    std::vector<std::uint8_t> converted_;
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* blurA_ = nullptr;
    SDL_Texture* blurB_ = nullptr;
    glm::ivec2 targetSize_{0};
    bool reportedTargetFailure_ = false;
    // SDL's software renderer draws some triangles wrong unless they are rewritten for it.
    bool software_ = false;
    SoftwareGeometry softwareGeometry_;
};

}  // namespace engine
