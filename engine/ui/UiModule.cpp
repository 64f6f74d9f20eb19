#include "engine/ui/UiModule.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout_internal.h"

namespace engine {

void UiModule::BuildAll(UiDrawList& list) {
    thread_local std::vector<Canvas*> canvases;
    list.Clear();
    // Once a frame, so a reparented rectangle never keeps a stale size for long.
    detail::RefreshSizes();
    const glm::ivec2 screen = Canvas::ScreenSize();
    list.screenWidth = screen.x;
    list.screenHeight = screen.y;
    Canvas::RootCanvases(canvases);
    for (Canvas* canvas : canvases)
        canvas->Build(list);
}

void UiModule::Render() {
    BuildAll(list_);
    if (presenter_) presenter_(list_);
}

}  // namespace engine
