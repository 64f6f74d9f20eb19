/*
 * Draws a coloured rectangle through its object's world matrix and registers the type for scene
 * data. GetBounds and Draw both take the shape from Corners and the matrix at the time of the
 * call, so they agree without anything being cached.
 */
#include "engine/app/DebugBox.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace engine {

// The order matters: GetBounds passes corners 0 and 2 as minimum and maximum, and Draw pairs each
// corner with the UV of the same index.
void DebugBox::Corners(glm::vec3 (&corners)[4]) const {
    const glm::vec2 half = size * 0.5f;
    corners[0] = {-half.x, -half.y, 0.0f};
    corners[1] = {half.x, -half.y, 0.0f};
    corners[2] = {half.x, half.y, 0.0f};
    corners[3] = {-half.x, half.y, 0.0f};
}

Bounds DebugBox::GetBounds() const {
    glm::vec3 corners[4];
    Corners(corners);
    return TransformBounds(transform->LocalToWorldMatrix(),
                           Bounds::FromMinMax(corners[0], corners[2]));
}

void DebugBox::Draw(DrawContext& context) {
    glm::vec3 corners[4];
    Corners(corners);
    static const glm::vec2 UVS[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // Through the object's whole transform: its rotation, scale and parents.
    context.Quad(*SharedMaterial(), DrawImage{}, transform->LocalToWorldMatrix(), corners, UVS,
                 color);
}

void DebugBox::Fields(FieldVisitor& fields) {
    Renderer::Fields(fields);
    fields.Field("size", size);
    fields.Optional("color", color);
}

void RegisterAppComponents(ComponentRegistry& registry) {
    registry.Register<DebugBox>("DebugBox");
}

}  // namespace engine
