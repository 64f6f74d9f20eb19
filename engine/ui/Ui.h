#pragma once
// The interface toolkit: canvases scaled to the screen, rectangle layout, images and text,
// buttons, scroll views and the event system that routes the pointer to them. The toolkit
// writes the render module's own draw lists (UiOverlay), so only a render backend sees pixels.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClickActions.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

class ComponentRegistry;

// Registers Canvas, RectTransform, Image, Text, Button, ScrollRect, EventSystem and
// SkeletonGraphic for scene data, and the interface's animated properties.
void RegisterUiComponents(ComponentRegistry& registry);
// Lets clips animate "color" (and "color.r|g|b|a") on every interface graphic.
void RegisterUiAnimation();

}  // namespace engine
