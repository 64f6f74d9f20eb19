#pragma once
// What a player reads or taps on a screen, as rectangles on the screen: every button, every
// text with something to say and every visible image below a screen's root, each as the
// rectangle it covers in screen pixels. A button counts whole (its label and face are its
// own); a scroll view counts as its viewport (what scrolls inside it may leave the screen).
// Used to check that every screen's layout holds on every screen shape.

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace gametest {

struct Widget {
    enum class Kind { Button, Text, Image };
    Kind kind;
    std::string path;
    glm::vec2 min, max;  // screen pixels from the bottom-left
    const engine::GameObject* object;

    float Area() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y); }
};

inline bool Contains(const Widget& outer, const Widget& inner, float slack = 1.0f) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

inline float OverlapArea(const Widget& a, const Widget& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
}

inline bool IsAncestor(const engine::GameObject* above, const engine::GameObject* below) {
    for (const engine::GameObject* o = below->Parent(); o; o = o->Parent())
        if (o == above) return true;
    return false;
}

class ScreenWidgets {
public:
    // The widgets below `root` as shown now (inactive objects and their children left out);
    // images that cover the whole screen (a dimming backdrop) are left out too.
    ScreenWidgets(const engine::GameObject& root, glm::ivec2 screen) : screen_(screen) {
        Walk(root);
    }
    const std::vector<Widget>& All() const { return widgets_; }

private:
    void Walk(const engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        const auto* rect = object.GetComponent<engine::RectTransform>();
        if (rect) {
            glm::vec3 corners[4];
            rect->GetWorldCorners(corners);
            glm::vec2 lo(corners[0]), hi(corners[0]);
            for (const glm::vec3& c : corners) {
                lo = glm::min(lo, glm::vec2(c));
                hi = glm::max(hi, glm::vec2(c));
            }
            const auto add = [&](Widget::Kind kind) {
                widgets_.push_back({kind, object.Path(), lo, hi, &object});
            };
            if (const auto* scroll = object.GetComponent<engine::ScrollRect>()) {
                // What scrolls inside is the view's own; the rest of it (a whole screen that
                // scrolls a strip, as the skins do) is laid out like any screen.
                const bool wholeScreen = lo.x <= 1.0f && lo.y <= 1.0f &&
                                         hi.x >= static_cast<float>(screen_.x) - 1.0f &&
                                         hi.y >= static_cast<float>(screen_.y) - 1.0f;
                if (!wholeScreen) add(Widget::Kind::Image);
                const engine::RectTransform* content = scroll->Content();
                for (std::size_t i = 0; i < object.ChildCount(); ++i) {
                    const engine::GameObject& child = *object.Child(i);
                    const bool holdsContent =
                        content && content->transform->IsChildOf(*child.transform);
                    if (!holdsContent && wholeScreen) Walk(child);
                }
                return;
            }
            if (object.GetComponent<engine::Button>()) {
                add(Widget::Kind::Button);
                return;  // its face and label are the button
            }
            // A text counts while faded out too: it is there to be faded in.
            if (const auto* text = object.GetComponent<engine::Text>();
                text && text->Enabled() && !text->GetText().empty())
                add(Widget::Kind::Text);
            if (const auto* image = object.GetComponent<engine::Image>();
                image && image->Enabled() && image->Alpha() > 0.0f) {
                const bool wholeScreen = lo.x <= 1.0f && lo.y <= 1.0f &&
                                         hi.x >= static_cast<float>(screen_.x) - 1.0f &&
                                         hi.y >= static_cast<float>(screen_.y) - 1.0f;
                if (!wholeScreen) add(Widget::Kind::Image);
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            Walk(*object.Child(i));
    }

    glm::ivec2 screen_;
    std::vector<Widget> widgets_;
};

// What is wrong with a screen's layout, one line each: a widget that leaves the screen, or two
// that overlap when neither holds the other (a panel, card or plate behind the widgets inside
// it holds them; a button or text never holds another widget).
inline std::vector<std::string> LayoutFaults(const ScreenWidgets& widgets, glm::ivec2 screen) {
    std::vector<std::string> faults;
    const float slack = 1.0f;
    const auto describe = [](const Widget& w) {
        return w.path + " (" + std::to_string(static_cast<int>(w.min.x)) + "," +
               std::to_string(static_cast<int>(w.min.y)) + ")-(" +
               std::to_string(static_cast<int>(w.max.x)) + "," +
               std::to_string(static_cast<int>(w.max.y)) + ")";
    };
    const auto& all = widgets.All();
    for (const Widget& w : all) {
        if (w.min.x < -slack || w.min.y < -slack || w.max.x > screen.x + slack ||
            w.max.y > screen.y + slack)
            faults.push_back(describe(w) + " leaves the screen");
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const Widget &a = all[i], &b = all[j];
            if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            if (OverlapArea(a, b) <= slack * slack) continue;
            const bool aHolds = a.kind == Widget::Kind::Image && Contains(a, b);
            const bool bHolds = b.kind == Widget::Kind::Image && Contains(b, a);
            if (aHolds || bHolds) continue;
            faults.push_back(describe(a) + " overlaps " + describe(b));
        }
    }
    return faults;
}

}  // namespace gametest
