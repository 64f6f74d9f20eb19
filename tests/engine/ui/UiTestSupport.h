#pragma once
// Interface scenes for the tests: a screen, a canvas with an event system, widgets placed in
// canvas units, a pointer driven through Input and the real frame loop, and the interface drawn
// as the game draws it: through the render module into an offscreen picture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Ui.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/LogCapture.h"

namespace uitest {

using testsupport::LogCapture;

// Where a widget goes in its parent, in canvas units.
struct Place {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    glm::vec2 pivot{0.5f};

    static Place Centered(glm::vec2 position, glm::vec2 size) {
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size, {0.5f, 0.5f}};
    }
    static Place Stretch() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
};

inline engine::RectTransform* Rect(engine::GameObject* object, const Place& place) {
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->SetPivot(place.pivot);
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.position);
    return rect;
}

// A screen half the reference size (scale 0.5): canvas units are two per pixel.
class UiScene {
public:
    static constexpr int SCREEN_W = 540;
    static constexpr int SCREEN_H = 960;
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit UiScene(glm::ivec2 screen = {SCREEN_W, SCREEN_H})
        : backend(engine::OffscreenBackend::Create(screen)),
          render(*backend),
          overlay(render),
          screen_(screen) {
        engine::Input::Reset();
        engine::Input::SetScreenSize(screen.x, screen.y);
        engine::Canvas::SetScreenSize(screen.x, screen.y);
        fixture.runtime.AddModule(render);
        canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    ~UiScene() {
        fixture.runtime.RemoveModule(render);
        engine::Input::Reset();
        engine::Canvas::SetScreenSize(1080, 1920);
    }
    UiScene(const UiScene&) = delete;
    UiScene& operator=(const UiScene&) = delete;

    engine::Transform* Root() const { return canvas->transform; }

    engine::GameObject* Node(const std::string& name, engine::Transform* parent,
                             const Place& place) {
        engine::GameObject* object = engine::GameObject::Create(name, parent ? parent : Root());
        Rect(object, place);
        return object;
    }
    engine::Image* Panel(const std::string& name, engine::Transform* parent, const Place& place,
                         glm::vec4 color = glm::vec4(1.0f)) {
        auto* image = Node(name, parent, place)->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }
    // A button over an image that counts its clicks in `clicks` (by name).
    engine::Button* MakeButton(const std::string& name, engine::Transform* parent,
                               const Place& place) {
        auto* button = Panel(name, parent, place)->gameObject->AddComponent<engine::Button>();
        button->OnClick().Add([this, name] { clicks.push_back(name); });
        return button;
    }

    // Screen pixels from the bottom-left, as the interface sees them.
    void Press(glm::vec2 at) { Frame({engine::InputEvent::PointerDown(at.x, Top(at.y))}); }
    void MoveTo(glm::vec2 at) { Frame({engine::InputEvent::PointerMove(at.x, Top(at.y))}); }
    void Release() { Frame({engine::InputEvent::PointerUp()}); }
    void Tap(glm::vec2 at) {
        Press(at);
        Release();
    }
    void Frame(const std::vector<engine::InputEvent>& events = {}) {
        engine::Input::BeginFrame(events);
        fixture.runtime.Frame(FRAME);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // The pixel at (x, y) from the top-left of the last frame drawn (black where nothing is).
    glm::u8vec4 Pixel(int x, int y) const { return backend->ReadPixel(x, screen_.y - 1 - y); }
    // Saves the last frame as a PNG when the test has failed, to look at.
    void SaveIfFailed(const std::string& path) const {
        if (::testing::Test::HasFailure()) backend->SaveScreenshot(path);
    }
    // The screen point of a canvas position (canvas units from the centre).
    glm::vec2 Screen(glm::vec2 canvasPosition) const {
        return glm::vec2(screen_) * 0.5f + canvasPosition * canvas->ScaleFactor();
    }

    enginetest::RuntimeFixture fixture;
    std::unique_ptr<engine::OffscreenBackend> backend;
    engine::RenderModule render;
    engine::UiOverlay overlay;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;
    std::vector<std::string> clicks;

private:
    float Top(float y) const { return static_cast<float>(screen_.y) - y; }
    glm::ivec2 screen_;
};

}  // namespace uitest
