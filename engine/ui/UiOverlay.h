#pragma once
// UiOverlay: the interface's place in the frame. In the render module's overlay step (after
// the world and its blur) it lays out every root canvas and appends what they draw to the
// frame's DrawList, so the interface shares the frame, the backend and the screenshot with the
// world. The interface draws with the render module's own textures and sprites; only the
// backend turns them into pixels.
//
//   engine::UiOverlay interface(renderModule);       // joins the module's overlays

#include "engine/render/Overlay.h"

namespace engine {

class RenderModule;

class UiOverlay final : public Overlay {
public:
    // Above world overlays that keep the default order 0.
    static constexpr int DEFAULT_ORDER = 100;

    // Joins `render`'s overlays; the module must outlive this overlay.
    explicit UiOverlay(RenderModule& render, int order = DEFAULT_ORDER);
    ~UiOverlay() override;
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    void DrawOverlay(OverlayCanvas& canvas) override;

private:
    RenderModule& render_;
};

}  // namespace engine
