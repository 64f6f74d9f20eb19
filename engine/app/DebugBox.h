#pragma once
// DebugBox: a coloured rectangle centred on its object, the app's stand-in picture until the
// renderer draws sprites. DebugView: the fixed orthographic view the boxes are seen through,
// centred on the world origin, 9.6 world units from the centre to the top edge of the screen.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

class DebugBox final : public Component {
public:
    glm::vec2 size{1.0f, 1.0f};               // world units, before the object's scale
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha from 0 to 1

    void Fields(FieldVisitor& fields) override;
};

class DebugView {
public:
    static constexpr float HALF_HEIGHT = 9.6f;

    // The screen in pixels; the app sets it whenever the output size changes.
    static void SetScreenSize(int width, int height);
    static glm::vec2 ScreenSize();

    // Screen pixels from the BOTTOM-LEFT (as Input::MousePosition gives them) to world units.
    static glm::vec2 ScreenToWorld(glm::vec3 screen);
    // World units to screen pixels from the TOP-LEFT (as SDL draws).
    static glm::vec2 WorldToPixel(glm::vec3 world);
    static float PixelsPerUnit();
};

// The app's own component types, for scene data.
void RegisterAppComponents(ComponentRegistry& registry);

}  // namespace engine
