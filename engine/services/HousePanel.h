#pragma once
// HousePanel: what the desktop's own service panels share (the house advertisement, the house
// checkout sheet): an interface prefab from the assets folder, made over the game the first time
// it is needed and kept for the run, and the rule for input while it covers the game. While a
// panel is modal the game under it gets no press, move or key (releases pass on, so nothing stays
// held): only a press on one of the panel's own buttons goes through, to the interface; Escape
// and the Back key are the panel's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

struct InputEvent;
class Prefab;

class HousePanel {
public:
    // The prefab at `relativePath` under `assetsFolder`; null with one logged line that starts
    // with `what` ("house advertisements") when the file is missing or broken.
    static std::shared_ptr<const Prefab> LoadPrefab(const std::string& assetsFolder,
                                                    const char* relativePath, const char* what);

    explicit HousePanel(std::shared_ptr<const Prefab> prefab);
    // The panel goes with its owner: out of reach at once, destroyed at the end of the frame.
    ~HousePanel();
    HousePanel(const HousePanel&) = delete;
    HousePanel& operator=(const HousePanel&) = delete;

    bool HasPrefab() const { return prefab_ != nullptr; }
    // The panel's root, made when it is not there (yet, or any more); null without a prefab or
    // a runtime. *made tells whether it was made just now.
    GameObject* Ensure(bool* made = nullptr);
    GameObject* Root() const { return root_.Get(); }

    // A component of the object at `path` below the root; null when either is missing.
    template <class T>
    T* Part(const char* path) const {
        GameObject* root = root_.Get();
        GameObject* object = root ? root->FindChild(path) : nullptr;
        return object ? object->template GetComponent<T>() : nullptr;
    }

    // Applies the modal rule to a frame's events; `onBack` is called for Escape and Back.
    void FilterModal(std::vector<InputEvent>& events, const std::function<void()>& onBack);
    // Forgets a press under way (a panel newly shown).
    void ResetPress() { pressPassed_ = false; }

private:
    // Whether a press at (x, y) from the top-left lands on one of the panel's buttons.
    bool OnPanelButton(glm::vec2 topLeftPixels) const;

    std::shared_ptr<const Prefab> prefab_;
    Ref<GameObject> root_;
    bool pressPassed_ = false;  // the press under way went to the panel's buttons
};

}  // namespace engine
