#include "engine/app/DebugBox.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {
namespace {

// Until the app says otherwise: the headless default screen.
glm::vec2 screenSize{1080.0f, 1920.0f};

}  // namespace

void DebugBox::Fields(FieldVisitor& fields) {
    fields.Field("size", size);
    fields.Optional("color", color);
}

void DebugView::SetScreenSize(int width, int height) {
    // A minimised window reports 0 x 0; keep a 1-pixel screen rather than divide by zero.
    screenSize = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

glm::vec2 DebugView::ScreenSize() {
    return screenSize;
}

float DebugView::PixelsPerUnit() {
    return screenSize.y / (2.0f * HALF_HEIGHT);
}

glm::vec2 DebugView::ScreenToWorld(glm::vec3 screen) {
    const float ppu = PixelsPerUnit();
    return {(screen.x - screenSize.x * 0.5f) / ppu, (screen.y - screenSize.y * 0.5f) / ppu};
}

glm::vec2 DebugView::WorldToPixel(glm::vec3 world) {
    const float ppu = PixelsPerUnit();
    return {screenSize.x * 0.5f + world.x * ppu, screenSize.y * 0.5f - world.y * ppu};
}

void RegisterAppComponents(ComponentRegistry& registry) {
    registry.Register<DebugBox>("DebugBox");
}

}  // namespace engine
