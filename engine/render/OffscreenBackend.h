#pragma once
// OffscreenBackend: the SDL backend drawing with SDL's software renderer into an image in
// memory. Needs no window and no video driver: headless runs take screenshots with it and
// tests read its pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/SdlBackend.h"

struct SDL_Surface;

namespace engine {

class OffscreenBackend final : public SdlBackend {
    struct Key {};

public:
    // nullptr, with one logged line, when the size is not positive (or above MAX_IMAGE_SIDE)
    // or SDL cannot make the image.
    static std::unique_ptr<OffscreenBackend> Create(glm::ivec2 size);

    OffscreenBackend(Key, SDL_Surface* surface, SDL_Renderer* renderer);
    ~OffscreenBackend() override;

    // Finishes the frame's drawing (no screen to show it on).
    void Present() override;

    // The pixel at screen coordinates (from the bottom-left, as cameras give them); zero
    // outside the image.
    glm::u8vec4 ReadPixel(int x, int y) const;
    // RGBA, rows from the top.
    std::vector<std::uint8_t> ReadPixels() const;
    // Writes the last frame as a PNG; false with one logged line naming the path.
    bool SaveScreenshot(const std::string& path) const;

private:
    SDL_Surface* surface_;
};

}  // namespace engine
