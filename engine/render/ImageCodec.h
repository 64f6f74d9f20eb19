#pragma once
// Image files to textures and back, through SDL2_image (PNG in and out).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Images larger than this on a side are refused before they are decoded.
inline constexpr int MAX_IMAGE_SIDE = 8192;

// Decodes an image file held in memory. nullptr with the reason in `error` when the bytes are
// not a readable image or the image is too large.
std::shared_ptr<Texture> DecodeImage(std::string name, const std::vector<std::uint8_t>& bytes,
                                     std::string* error);

// PNG bytes of an RGBA image (rows from the top); nullopt with the reason in `error`.
std::optional<std::vector<std::uint8_t>> EncodePng(int width, int height, const std::uint8_t* rgba,
                                                   std::string* error);

// Writes a PNG file whole; false with the reason in `error`.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba,
              std::string* error);

}  // namespace engine
