#include "engine/ui/Ui.h"

#include "engine/anim/AnimatedProperties.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<EventSystem>("EventSystem");
    registry.Register<SkeletonGraphic>("SkeletonGraphic");
    RegisterUiAnimation();
}

void RegisterUiAnimation() {
    static bool done = false;  // the registry is global; a second call would double every entry
    if (done) return;
    done = true;
    // Clips fade and tint interface elements as they do sprites.
    AnimatedProperties::RegisterColor<Graphic>(
        "color", [](const Graphic& g) { return g.Color(); },
        [](Graphic& g, glm::vec4 value) { g.SetColor(value); });
}

}  // namespace engine
