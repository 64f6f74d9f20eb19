#pragma once
// UiRasterizer: draws interface draw lists into a picture in memory with SDL's software
// renderer; no window or video driver needed. Tests check its pixels; headless runs can save
// it. It keeps one SDL texture per interface texture and refreshes it when the texture's
// version moves.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/UiDrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class UiRasterizer {
    struct Key {};

public:
    // Null, with one logged line, when the picture or the renderer cannot be made.
    static std::unique_ptr<UiRasterizer> Create(int width, int height);
    UiRasterizer(Key, SDL_Surface* target, SDL_Renderer* renderer);
    ~UiRasterizer();
    UiRasterizer(const UiRasterizer&) = delete;
    UiRasterizer& operator=(const UiRasterizer&) = delete;

    int Width() const;
    int Height() const;

    // Fills the picture with one colour (0..1 channels).
    void Clear(glm::vec4 color);
    // Draws a list over what is there. Commands whose texture cannot be uploaded are skipped.
    void Draw(const UiDrawList& list);
    // The pixel at (x, y) from the top-left, as RGBA bytes; transparent black outside.
    UiColor8 Pixel(int x, int y) const;
    // The picture as RGBA32.
    SDL_Surface* Surface() const { return target_; }
    // Writes the picture as a BMP file (for looking at a failed test); false when it cannot.
    bool SaveBmp(const std::string& path) const;

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
    };
    SDL_Texture* Upload(const UiTexture& texture);

    SDL_Surface* target_;
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Uploaded> textures_;
};

}  // namespace engine
