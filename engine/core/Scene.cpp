/*
 * Looks up objects by path, splitting off the root's name at the first slash.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

// GameObject must be complete here for the roots to be deleted.
Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // On a miss, a later root with the same name is still tried.
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
