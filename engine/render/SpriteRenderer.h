#pragma once
// SpriteRenderer: draws one sprite at its object, tinted by `color` and by its material's
// "_Color", mirrored about the pivot by flipX / flipY. The sprite comes by name from the image
// archive (a missing one shows the magenta placeholder) or is set from code. No sprite: nothing
// is drawn.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;

    // Resolves the name through the render module's library on first use.
    std::shared_ptr<const Sprite> GetSprite() const;
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // By name from the render module's library (an empty name clears the sprite).
    void SetSprite(const std::string& name);
    const std::string& SpriteName() const { return spriteName_.name; }

    Bounds GetBounds() const override;
    void Draw(DrawContext& context) override;
    void Fields(FieldVisitor& f) override;

private:
    void Corners(const Sprite& sprite, glm::vec3 (&corners)[4]) const;

    const Sprite* Resolved() const;

    AssetName spriteName_;
    mutable std::shared_ptr<const Sprite> sprite_;
    mutable bool resolved_ = true;

    // The world box as last worked out, and the corners and Transform version it came from.
    mutable Bounds bounds_;
    mutable glm::vec3 boundsLo_{0.0f}, boundsHi_{0.0f};
    mutable std::uint32_t boundsVersion_ = 0;
    mutable bool boundsKnown_ = false;
};

}  // namespace engine
