/*
 * Draws a sprite as a quad and works out its world box. The sprite is held as a name plus a
 * pointer that is looked up lazily: setting a name or reading fields only marks it unresolved, and
 * Resolved does the lookup when drawing, bounds or GetSprite need it. Corners supplies the same
 * local rectangle to Draw and GetBounds, so the box matches what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

std::shared_ptr<const Sprite> SpriteRenderer::GetSprite() const {
    Resolved();
    return sprite_;
}

// With no current RenderModule the name stays unresolved and the next call tries again, so a
// renderer may be set up before the module exists. An empty name resolves to no sprite.
const Sprite* SpriteRenderer::Resolved() const {
    if (!resolved_) {
        if (spriteName_.name.empty()) {
            sprite_.reset();
            resolved_ = true;
        } else if (RenderModule* module = RenderModule::Current()) {
            sprite_ = module->Sprites().Get(spriteName_.name);
            resolved_ = true;
        }
    }
    return sprite_.get();
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    // The name is copied before the pointer is moved from. It keeps SpriteName() and the written
    // field in step with a sprite set from code.
    spriteName_.name = sprite ? sprite->name : std::string();
    sprite_ = std::move(sprite);
    resolved_ = true;
}

void SpriteRenderer::SetSprite(const std::string& name) {
    spriteName_.name = name;
    sprite_.reset();
    resolved_ = false;
}

void SpriteRenderer::Corners(const Sprite& sprite, glm::vec3 (&corners)[4]) const {
    glm::vec2 lo = sprite.LocalMin();
    glm::vec2 hi = sprite.LocalMax();
    // Mirrored about the pivot, which is the local origin; Draw mirrors the uvs to match.
    if (flipX) {
        // Negating swaps the ends, so lo stays below hi: -0.25..0.75 becomes -0.75..0.25.
        const float left = lo.x;
        lo.x = -hi.x;
        hi.x = -left;
    }
    if (flipY) {
        const float bottom = lo.y;
        lo.y = -hi.y;
        hi.y = -bottom;
    }
    corners[0] = {lo.x, lo.y, 0.0f};
    corners[1] = {hi.x, lo.y, 0.0f};
    corners[2] = {hi.x, hi.y, 0.0f};
    corners[3] = {lo.x, hi.y, 0.0f};
}

Bounds SpriteRenderer::GetBounds() const {
    const Sprite* sprite = Resolved();
    if (!sprite) return {};
    glm::vec3 corners[4];
    Corners(*sprite, corners);
    // The matrix first: reading it brings the version up to date.
    const glm::mat4& toWorld = transform->LocalToWorldMatrix();
    // Flips, pivot and sprite can change without touching the Transform, so the corners are
    // compared as well as its version. Two opposite corners are enough to fix the rectangle.
    if (!boundsKnown_ || boundsVersion_ != transform->Version() || boundsLo_ != corners[0] ||
        boundsHi_ != corners[2]) {
        bounds_ = TransformBounds(toWorld, {corners[0], corners[2]});
        boundsLo_ = corners[0];
        boundsHi_ = corners[2];
        boundsVersion_ = transform->Version();
        boundsKnown_ = true;
    }
    return bounds_;
}

void SpriteRenderer::Draw(DrawContext& context) {
    const Sprite* sprite = Resolved();
    if (!sprite) return;
    glm::vec3 corners[4];
    Corners(*sprite, corners);
    // Same order as Corners: counter-clockwise from the lower left.
    glm::vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    if (flipX)
        for (glm::vec2& uv : uvs)
            uv.x = 1.0f - uv.x;
    if (flipY)
        for (glm::vec2& uv : uvs)
            uv.y = 1.0f - uv.y;
    context.Quad(*SharedMaterial(), DrawImage::Of(sprite), transform->LocalToWorldMatrix(), corners,
                 uvs, color);
}

void SpriteRenderer::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f.Optional("sprite", spriteName_);
    f.Optional("color", color);
    f.Optional("flipX", flipX);
    f.Optional("flipY", flipY);
    // The name may just have been replaced, so the old pointer must not be used.
    if (f.IsReading()) {
        sprite_.reset();
        resolved_ = false;
    }
}

}  // namespace engine
