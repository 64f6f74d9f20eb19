/*
 * Binds seven interface component types to the string names a ComponentRegistry stores them under,
 * in a single call that keeps no state here.
 */
#include "engine/ui/Ui.h"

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
}

}  // namespace engine
