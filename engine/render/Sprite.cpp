/*
 * Builds sprites that cover a whole texture and converts a sprite's pixel rect to texture
 * coordinates. Placeholder goes through FromTexture too, and its sprites share one texture made on
 * first use.
 */
#include "engine/render/Sprite.h"

namespace engine {
namespace {
constexpr int PLACEHOLDER_PIXELS = 4;
const glm::vec4 PLACEHOLDER_COLOR{1.0f, 0.0f, 1.0f, 1.0f};
}  // namespace

std::shared_ptr<Sprite> Sprite::FromTexture(std::string name,
                                            std::shared_ptr<const Texture> texture,
                                            float pixelsPerUnit, glm::vec2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // Read before the move below empties `texture`; without a texture the rect stays zero, so
    // Size() is zero too.
    if (texture) sprite->rect = glm::vec4(0.0f, 0.0f, texture->Width(), texture->Height());
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string name) {
    static const std::shared_ptr<const Texture> texture =
        Texture::Solid("placeholder", PLACEHOLDER_PIXELS, PLACEHOLDER_PIXELS, PLACEHOLDER_COLOR);
    // 4 pixels at 4 pixels per unit make a side of exactly 1 unit.
    auto sprite = FromTexture(std::move(name), texture, PLACEHOLDER_PIXELS);
    sprite->placeholder = true;
    return sprite;
}

glm::vec2 Sprite::UvMin() const {
    if (!texture) return glm::vec2(0.0f);
    // A rect starting at x = 32 in a texture 128 wide gives u = 0.25.
    return glm::vec2(rect.x / texture->Width(), rect.y / texture->Height());
}

glm::vec2 Sprite::UvMax() const {
    if (!texture) return glm::vec2(1.0f);
    return glm::vec2((rect.x + rect.z) / texture->Width(), (rect.y + rect.w) / texture->Height());
}

}  // namespace engine
