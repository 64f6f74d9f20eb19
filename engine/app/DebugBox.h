#pragma once
// DebugBox: a plain coloured rectangle centred on its object, drawn by the world cameras like
// any renderer. The built-in test scene is made of them, so the frame loop can be seen working
// without any art.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class ComponentRegistry;

class DebugBox final : public Renderer {
public:
    glm::vec2 size{1.0f, 1.0f};               // world units, before the object's scale
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha from 0 to 1

    Bounds GetBounds() const override;
    void Draw(DrawContext& context) override;
    void Fields(FieldVisitor& fields) override;

private:
    void Corners(glm::vec3 (&corners)[4]) const;
};

// The app's own component types, for scene data.
void RegisterAppComponents(ComponentRegistry& registry);

}  // namespace engine
