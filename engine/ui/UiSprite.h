#pragma once
// Sprites as the interface draws them: a region of a texture with an optional nine-slice
// border. Images name their sprite in data; the name is resolved here, first among the sprites
// registered by name, then through the resolver that the sprite owner (the render module's
// sprite store) installs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiDrawList.h"

namespace engine {

struct UiSprite {
    std::shared_ptr<UiTexture> texture;
    // The sprite's region of the texture in 0..1 texture coordinates: (u0, v0, u1, v1) from the
    // top-left corner to the bottom-right one.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Nine-slice border in pixels of the sprite: left, bottom, right, top.
    glm::vec4 border{0.0f};
    // Size of the region in pixels.
    glm::vec2 size{0.0f};

    // A sprite covering the whole texture.
    static std::shared_ptr<UiSprite> WholeTexture(std::shared_ptr<UiTexture> texture,
                                                  glm::vec4 border = glm::vec4(0.0f));
};

class UiSprites {
public:
    using Resolver = std::function<std::shared_ptr<UiSprite>(std::string_view name)>;

    static void Register(const std::string& name, std::shared_ptr<UiSprite> sprite);
    static void SetResolver(Resolver resolver);
    // The sprite of that name, or null.
    static std::shared_ptr<UiSprite> Find(std::string_view name);
    // Forgets every registered sprite and the resolver (tests).
    static void Clear();
};

}  // namespace engine
