/*
 * Ties the interface to the render module's overlays for exactly this object's lifetime, and
 * forwards each overlay draw to Canvas::DrawAll.
 */
#include "engine/ui/UiOverlay.h"

#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiOverlay::UiOverlay(RenderModule& render, int order) : render_(render) {
    render_.AddOverlay(*this, order);
}

UiOverlay::~UiOverlay() {
    render_.RemoveOverlay(*this);
}

void UiOverlay::DrawOverlay(OverlayCanvas& canvas) {
    Canvas::DrawAll(canvas.Context().List());
}

}  // namespace engine
