#pragma once
// The scene check of the content build: a scene file must build into objects through the same
// loader and component types the game uses, without a single logged complaint, keep the game's
// own rules (GameSceneRules.h: where components sit, what starts on or off), and every image,
// skeleton and animator controller it names must exist in the built archives.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Archive;
class Runtime;
class Scene;
}  // namespace engine

namespace lily {

// The archives a scene's asset names are looked up in.
class SceneAssets {
public:
    // Opens respack/images and respack/anim under `assetsFolder`; null with the reason in
    // `error` when either is missing or broken.
    static std::unique_ptr<SceneAssets> Open(const std::string& assetsFolder, std::string* error);
    SceneAssets(std::unique_ptr<engine::Archive> images, std::unique_ptr<engine::Archive> anim);
    ~SceneAssets();

    bool HasSprite(const std::string& name) const;
    bool HasSkeleton(const std::string& name) const;
    bool HasController(const std::string& name) const;

private:
    std::unique_ptr<engine::Archive> images_;
    std::unique_ptr<engine::Archive> anim_;
};

// Every problem with one scene file, each naming the file (and, from the loader, the object
// path and the field); empty when the scene is good. The scene is built into a new scene of
// `runtime` and left there unactivated. `assets` may be null: names are then not looked up.
std::vector<std::string> CheckSceneFile(const std::string& path, engine::Runtime& runtime,
                                        const SceneAssets* assets);

// The same for scene text already read (the file name is only for messages).
std::vector<std::string> CheckSceneText(const std::string& json, const std::string& fileName,
                                        engine::Runtime& runtime, const SceneAssets* assets);

// The values of every "sprite" field of every component of a built scene, in hierarchy order,
// read through the components' Fields.
std::vector<std::string> SpriteNames(const engine::Scene& scene);

}  // namespace lily
