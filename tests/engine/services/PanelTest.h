#pragma once
// Where the desktop's service panels are tested: an empty interface with an event system, drawn
// offscreen, over the engine's own frame loop, so that a panel is pressed like any other
// interface.

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Ui.h"
#include "tests/engine/core/Probe.h"

namespace servicestest {

class PanelTest : public testing::Test {
protected:
    static constexpr int W = 540, H = 960;

    PanelTest() : backend(engine::OffscreenBackend::Create({W, H})), render(*backend), ui(render) {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Input::SetScreenSize(W, H);
        engine::Canvas::SetScreenSize(W, H);
        engine::RegisterUiComponents(engine::ComponentRegistry::Global());
        fixture.runtime.AddModule(render);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    ~PanelTest() override {
        fixture.runtime.RemoveModule(render);
        engine::Input::Reset();
        engine::Canvas::SetScreenSize(1080, 1920);
        engine::Time::Reset();
    }

    enginetest::RuntimeFixture fixture;
    std::unique_ptr<engine::OffscreenBackend> backend;
    engine::RenderModule render;
    engine::UiOverlay ui;
};

}  // namespace servicestest
