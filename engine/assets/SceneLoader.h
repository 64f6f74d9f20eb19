#pragma once
// Scene and prefab data (JSON) to objects, and copies of live objects.
//
// An object in data:
//   { "name": "Frog", "id": "frog", "tag": "FROG", "layer": 0, "active": true,
//     "transform": { "position": [0, 1.72, 0.1], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "Frog", "pointer": "Frog/Pointer", "cam": "#camera" } ],
//     "children": [ ... ] }
// Only "name" is required. Component fields sit beside "type" and follow the type's Fields
// function: a missing required field, an unknown field or a value of the wrong kind is an
// error naming the file, the object path and the field. References are paths of names from the
// scene root ("UI/GameOver/ReviveButton"; in a prefab, from the prefab's root) or "#id"; null
// is an empty reference.
// A scene file: { "objects": [ ... ] }. A prefab file: one object.
// Objects nest at most MAX_OBJECT_DEPTH deep (a root is level 1): every walk of a hierarchy
// (waking, copying, destroying) is then bounded, and a file nested deeper is an error.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"

namespace engine {

// The shipped scenes and patterns nest under ten levels.
inline constexpr int MAX_OBJECT_DEPTH = 64;

class GameObject;
class Scene;
class Transform;

// A template parsed once and kept as a hierarchy that never wakes; each instance is a copy.
class Prefab {
public:
    // nullptr with the reason in `error` (file, object path, field) when the data is bad.
    static std::unique_ptr<Prefab> Parse(std::string_view json, const std::string& fileName,
                                         std::string* error);
    ~Prefab();

    const std::string& Name() const;
    const std::string& FileName() const { return fileName_; }
    // The template itself: read it, never change or activate it.
    const GameObject& Root() const { return *root_; }

    // A new copy under `parent` (or at the active scene's root), its local position, rotation
    // and scale those of the template; it wakes before this returns.
    GameObject* Instantiate(Transform* parent = nullptr) const;

    struct PassKey {};  // only Parse makes prefabs
    explicit Prefab(PassKey) {}

private:
    std::string fileName_;
    std::unique_ptr<Scene> holder_;  // owns the template, outside every loaded scene
    GameObject* root_ = nullptr;
};

// A copy of a live object and its children under `parent` (or at the active scene's root),
// with references inside the copied hierarchy pointing at the copies. Its local values are the
// original's. It wakes before this returns.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// The same without waking: for loaders that finish a hierarchy first.
GameObject* CloneUnactivated(const GameObject& original, Transform* parent, Scene* scene);

// Builds every object of a scene file into `scene`, unactivated. False with the reason.
bool BuildScene(std::string_view json, const std::string& fileName, Scene& scene,
                std::string* error);

// A background load of a scene file: reads and parses in the first step, then builds a few
// root objects a step (the frames a load spreads over).
std::unique_ptr<SceneLoadJob> MakeSceneLoadJob(const std::string& filePath);

}  // namespace engine
