#pragma once
// Scene: a set of root objects loaded together. The runtime keeps the loaded scenes and one
// extra scene for objects that survive loads.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    std::size_t RootCount() const { return roots_.size(); }
    GameObject* Root(std::size_t index) const { return roots_[index].get(); }
    // A root object by name, or a descendant by path ("UI/GameOver").
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Runtime;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
