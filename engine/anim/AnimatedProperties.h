#pragma once
// AnimatedProperties: how a clip curve's property name turns into a setter on a component.
// Component types register property families once at start-up; an animator binds each curve
// by asking the target object's components, in order, for the first registration that knows
// the property. The transform ("position", "euler", "scale", "active") and the skeleton
// renderer ("bone", "slot", "color") are registered from the start; renderers of other modules
// register theirs (RegisterRenderAnimation does the render module's), for example:
//
//   AnimatedProperties::RegisterColor<SpriteRenderer>("color", GetColor, SetColor);
//   AnimatedProperties::RegisterText<SpriteRenderer>("sprite", GetSpriteName, SetSpriteName);
//   AnimatedProperties::RegisterFloatFamily<MeshRenderer>("material", GetFloat, SetFloat);
//
// A property name is a family, optionally followed by "." and a suffix: "color.a" is family
// "color" with suffix "a"; "material._Progress" is family "material" with suffix "_Progress".
// Bindings hold checked references: a setter on a destroyed component does nothing.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// One bound property: float properties have setFloat and getFloat, name properties (sprite,
// attachment) setText and getText. The getter gives the value to restore as the default.
struct PropertyBinding {
    std::function<void(float)> setFloat;
    std::function<float()> getFloat;
    std::function<void(const std::string&)> setText;
    std::function<std::string()> getText;

    bool IsFloat() const { return static_cast<bool>(setFloat); }
    bool IsText() const { return static_cast<bool>(setText); }
};

class AnimatedProperties {
public:
    // Fills `out` for `suffix` on `component` (already known to be of the registered type);
    // false when the suffix names nothing.
    using Binder =
        std::function<bool(Component& component, std::string_view suffix, PropertyBinding& out)>;

    template <class T>
    static void Register(std::string family,
                         std::function<bool(T&, std::string_view, PropertyBinding&)> binder) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(std::move(family), &Accepts<T>,
            [binder = std::move(binder)](Component& component, std::string_view suffix,
                                         PropertyBinding& out) {
                return binder(static_cast<T&>(component), suffix, out);
            });
    }

    // One float property with no suffix ("progress").
    template <class T>
    static void RegisterFloat(std::string property, std::function<float(const T&)> get,
                              std::function<void(T&, float)> set) {
        Register<T>(std::move(property),
                    [get = std::move(get), set = std::move(set)](T& target, std::string_view suffix,
                                                                 PropertyBinding& out) {
                        if (!suffix.empty()) return false;
                        Ref<T> ref(&target);
                        out.getFloat = [ref, get] {
                            T* t = ref.Get();
                            return t ? get(*t) : 0.0f;
                        };
                        out.setFloat = [ref, set](float value) {
                            if (T* t = ref.Get()) set(*t, value);
                        };
                        return true;
                    });
    }

    // A colour as four float properties: family.r, .g, .b, .a.
    template <class T>
    static void RegisterColor(std::string family, std::function<glm::vec4(const T&)> get,
                              std::function<void(T&, glm::vec4)> set) {
        Register<T>(std::move(family),
                    [get = std::move(get), set = std::move(set)](T& target, std::string_view suffix,
                                                                 PropertyBinding& out) {
                        const int channel = ColorChannel(suffix);
                        if (channel < 0) return false;
                        Ref<T> ref(&target);
                        out.getFloat = [ref, get, channel] {
                            T* t = ref.Get();
                            return t ? get(*t)[channel] : 0.0f;
                        };
                        out.setFloat = [ref, get, set, channel](float value) {
                            if (T* t = ref.Get()) {
                                glm::vec4 color = get(*t);
                                color[channel] = value;
                                set(*t, color);
                            }
                        };
                        return true;
                    });
    }

    // One name property with no suffix ("sprite").
    template <class T>
    static void RegisterText(std::string property, std::function<std::string(const T&)> get,
                             std::function<void(T&, const std::string&)> set) {
        Register<T>(std::move(property),
                    [get = std::move(get), set = std::move(set)](T& target, std::string_view suffix,
                                                                 PropertyBinding& out) {
                        if (!suffix.empty()) return false;
                        Ref<T> ref(&target);
                        out.getText = [ref, get] {
                            T* t = ref.Get();
                            return t ? get(*t) : std::string();
                        };
                        out.setText = [ref, set](const std::string& value) {
                            if (T* t = ref.Get()) set(*t, value);
                        };
                        return true;
                    });
    }

    // Named floats: family.<name> for any name ("material._Progress").
    template <class T>
    static void RegisterFloatFamily(std::string family,
                                    std::function<float(const T&, const std::string&)> get,
                                    std::function<void(T&, const std::string&, float)> set) {
        Register<T>(std::move(family),
                    [get = std::move(get), set = std::move(set)](T& target, std::string_view suffix,
                                                                 PropertyBinding& out) {
                        if (suffix.empty()) return false;
                        Ref<T> ref(&target);
                        std::string name(suffix);
                        out.getFloat = [ref, get, name] {
                            T* t = ref.Get();
                            return t ? get(*t, name) : 0.0f;
                        };
                        out.setFloat = [ref, set, name](float value) {
                            if (T* t = ref.Get()) set(*t, name, value);
                        };
                        return true;
                    });
    }

    // Binds `property` on the first component of `object` whose type registered its family
    // and accepts the suffix. False when none does.
    static bool Bind(GameObject& object, std::string_view property, PropertyBinding& out);

    // "r", "g", "b", "a" to 0..3; -1 for anything else.
    static int ColorChannel(std::string_view suffix);

private:
    template <class T>
    static bool Accepts(Component& component) {
        return dynamic_cast<T*>(&component) != nullptr;
    }
    static void Add(std::string family, bool (*accepts)(Component&), Binder binder);
};

}  // namespace engine
