#pragma once
// UiModule: the interface's part of the frame. At the render step it lays out every root
// canvas and builds the frame's draw list, then hands it to the presenter, if any (the render
// module's interface pass; the offscreen UiRasterizer in tests and headless screenshots).
//
//   engine::UiModule ui;
//   runtime.AddModule(ui);
//   ui.SetPresenter([&](const engine::UiDrawList& list) { renderer.DrawInterface(list); });

#include <functional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;

class UiModule final : public FrameModule {
public:
    using Presenter = std::function<void(const UiDrawList& list)>;

    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    // Builds the draw list of every root canvas, in drawing order, into `list`.
    static void BuildAll(UiDrawList& list);

    void Render() override;
    // The list built at the last render step.
    const UiDrawList& LastDrawList() const { return list_; }

private:
    Presenter presenter_;
    UiDrawList list_;
};

}  // namespace engine
