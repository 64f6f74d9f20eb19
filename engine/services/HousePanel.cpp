/*
 * Makes an interface prefab into a live object on first need, keeps it through scene changes, and
 * filters a frame's input while its owner shows it. The owner calls Ensure before showing,
 * ResetPress when it shows, and FilterModal with each batch of events while the panel is up.
 * FilterModal asks OnPanelButton about each press and keeps the answer in pressPassed_, which
 * outlives the call because a press can span several frames.
 */
#include "engine/services/HousePanel.h"

#include <utility>

#include "engine/assets/DataReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

std::shared_ptr<const Prefab> HousePanel::LoadPrefab(const std::string& assetsFolder,
                                                     const char* relativePath, const char* what) {
    const std::string path = assetsFolder + "/" + relativePath;
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        LogError("%s: cannot read %s; none can be shown", what, path.c_str());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const Prefab> prefab = Prefab::Parse(*text, path, &error);
    if (!prefab) LogError("%s: %s; none can be shown", what, error.c_str());
    return prefab;
}

HousePanel::HousePanel(std::shared_ptr<const Prefab> prefab) : prefab_(std::move(prefab)) {}

HousePanel::~HousePanel() {
    // An inactive panel takes no press.
    if (GameObject* root = root_.Get(); root && Runtime::HasCurrent()) {
        // Destroy acts only at the end of the frame, and the owners' button handlers hold a
        // pointer to the owner, so the root is switched off first.
        root->SetActive(false);
        Destroy(root);
    }
}

// If the root has been destroyed, the prefab is instantiated again and *made is true again: the
// new object carries none of the caller's handlers yet. *made is cleared first, so it is also
// false when null is returned.
GameObject* HousePanel::Ensure(bool* made) {
    if (made) *made = false;
    if (GameObject* root = root_.Get()) return root;
    if (!prefab_ || !Runtime::HasCurrent()) return nullptr;
    GameObject* root = prefab_->Instantiate();
    DontDestroyOnLoad(*root);
    root_ = root;
    if (made) *made = true;
    return root;
}

bool HousePanel::OnPanelButton(glm::vec2 topLeft) const {
    EventSystem* events = EventSystem::Current();
    GameObject* root = root_.Get();
    if (!events || !root) return false;
    thread_local std::vector<RaycastHit> hits;
    const glm::vec2 screen(Canvas::ScreenSize());
    // Events count y from the top and the raycast from the bottom: on a screen 1080 high, y = 100
    // becomes 980.
    events->RaycastAll({topLeft.x, screen.y - topLeft.y}, hits);
    if (hits.empty()) return false;
    // What the press would reach: the handler above the topmost graphic, if it is one of ours.
    auto* button = dynamic_cast<Button*>(FindEventHandler<PointerHandler>(hits.front().gameObject));
    return button && button->transform->IsChildOf(*root->transform);
}

void HousePanel::FilterModal(std::vector<InputEvent>& events, const std::function<void()>& onBack) {
    std::vector<InputEvent> kept;
    kept.reserve(events.size());
    for (const InputEvent& event : events) {
        switch (event.type) {
            case InputEvent::Type::PointerDown:
                // The answer decides the moves that follow too, until the release clears it.
                pressPassed_ = OnPanelButton(event.position);
                if (pressPassed_) kept.push_back(event);
                break;
            case InputEvent::Type::PointerMove:
                if (pressPassed_) kept.push_back(event);
                break;
            case InputEvent::Type::KeyDown:
                if ((event.key == Key::Escape || event.key == Key::Back) && onBack) onBack();
                break;
            // Releases go on, so a press held when the panel opened does not stay held.
            case InputEvent::Type::PointerUp:
                pressPassed_ = false;
                kept.push_back(event);
                break;
            case InputEvent::Type::Fingers:
            case InputEvent::Type::KeyUp:
                kept.push_back(event);
                break;
            case InputEvent::Type::Wheel:  // the panel covers what it would scroll
                break;
        }
    }
    events = std::move(kept);
}

}  // namespace engine
