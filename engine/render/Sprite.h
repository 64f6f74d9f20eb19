#pragma once
// Sprite: a rectangle of a texture placed in the world. Its size in world units is its size in
// pixels over pixelsPerUnit; the pivot is the point of the rectangle that sits on the object's
// position. Everything is measured with y up: rect from the texture's bottom-left corner, pivot
// from the rectangle's bottom-left (0.5, 0.5 is the centre).

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    std::string name;
    std::shared_ptr<const Texture> texture;
    glm::vec4 rect{0.0f};  // x, y, width, height in pixels
    glm::vec2 pivot{0.5f};
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    // Nine-slice border in pixels of the rect: left, bottom, right, top. The interface keeps
    // these edges unstretched in a sliced image; the world ignores them.
    glm::vec4 border{0.0f};
    bool placeholder = false;  // stands in for a sprite that could not be loaded

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::string name,
                                               std::shared_ptr<const Texture> texture,
                                               float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                               glm::vec2 pivot = glm::vec2(0.5f));
    // A loud magenta square one unit wide, drawn where a sprite is missing.
    static std::shared_ptr<Sprite> Placeholder(std::string name);

    // World units.
    glm::vec2 Size() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
    // The rectangle's corners relative to the pivot, in world units.
    glm::vec2 LocalMin() const { return -pivot * Size(); }
    glm::vec2 LocalMax() const { return (glm::vec2(1.0f) - pivot) * Size(); }
    // The rectangle in texture coordinates (0..1, v up).
    glm::vec2 UvMin() const;
    glm::vec2 UvMax() const;
};

}  // namespace engine
