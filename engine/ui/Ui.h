#pragma once
// The interface toolkit: canvases scaled to the screen, rectangle layout, images and text,
// buttons, scroll views and the event system that routes the pointer to them. The toolkit
// builds plain draw lists (UiDrawList.h) that the render module, or UiRasterizer offscreen,
// puts on the screen.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClickActions.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSprite.h"

namespace engine {

class ComponentRegistry;

// Registers Canvas, RectTransform, Image, Text, Button, ScrollRect and EventSystem for scene
// data.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
