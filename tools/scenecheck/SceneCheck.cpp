/*
 * Builds a scene from its JSON text and gathers what is wrong with it as lines of text.
 * CheckSceneFile reads the file and passes the text to CheckSceneText, which collects the warnings
 * and errors logged during the build, then the broken game rules, and last the asset names that
 * the image and animation archives do not hold. Those names are found by walking the fields of the
 * built components with a visitor. Both the build and the opening of the archives replace the
 * engine's log sink for a while and must put the earlier one back.
 */
#include "tools/scenecheck/SceneCheck.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Archive.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tools/scenecheck/GameSceneRules.h"

namespace lily {
namespace {

// Asset-name fields of engine components and what they name.
enum class AssetKind { Sprite, Skeleton, Controller };

// Holds copies of the text, so a list of these stays valid after the scene is gone.
struct NamedAsset {
    AssetKind kind;
    std::string name;
    std::string where;  // object path and component type
};

// Walks a built component's fields, as saving would, and keeps the non-empty values of those
// named "sprite", "skeleton" and "controller" (at any depth).
class AssetNames final : public engine::FieldVisitor {
public:
    // Appends to a list owned by the caller, which must outlive the visitor. One list gathers the
    // names of many components this way.
    AssetNames(std::string where, std::vector<NamedAsset>& out)
        : where_(std::move(where)), out_(out) {}
    bool IsReading() const override { return false; }

protected:
    // A field is judged by its name alone, whatever component it belongs to: a "sprite" field
    // holding "Moon" adds a Sprite entry named "Moon". The null test must come first, because a
    // string_view cannot be made from a null pointer.
    void Value(const char* name, std::string& value, bool) override {
        if (!name || value.empty()) return;
        const std::string_view field = name;
        if (field == "sprite") out_.push_back({AssetKind::Sprite, value, where_});
        if (field == "skeleton") out_.push_back({AssetKind::Skeleton, value, where_});
        if (field == "controller") out_.push_back({AssetKind::Controller, value, where_});
    }
    void Value(const char*, bool&, bool) override {}
    void Value(const char*, int&, bool) override {}
    void Value(const char*, float&, bool) override {}
    void Value(const char*, glm::vec2&, bool) override {}
    void Value(const char*, glm::vec3&, bool) override {}
    void Value(const char*, glm::vec4&, bool) override {}
    void Reference(const char*, const engine::ReferenceSlot&, bool) override {}
    // Handing back the size as given, and true for a struct below, lets the walk go on into nested
    // fields without changing an array's length.
    int BeginArray(const char*, int size, bool) override { return size; }
    void EndArray() override {}
    bool BeginStruct(const char*, bool) override { return true; }
    void EndStruct() override {}

private:
    std::string where_;
    std::vector<NamedAsset>& out_;
};

// Visits an object before its children, active or not, and labels each find with the object path
// and the component type, as in "Moon: Image".
void CollectAssets(const engine::GameObject& object, std::vector<NamedAsset>& out) {
    const engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    const std::string path = object.Path();
    for (const auto& component : object.Components()) {
        const engine::ComponentRegistry::TypeInfo* type = registry.TypeOf(*component);
        // Without a registry entry there is no field function to call, so such a component is
        // passed over. Transforms are left out too.
        if (!type || type->isTransform) continue;
        AssetNames names(path + ": " + type->name, out);
        type->fields(*component, names);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CollectAssets(*object.Child(i), out);
}

std::vector<NamedAsset> AssetsOf(const engine::Scene& scene) {
    std::vector<NamedAsset> assets;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        CollectAssets(*scene.Root(i), assets);
    return assets;
}

}  // namespace

// Returns null if either archive fails to open, and then fills the error if the caller gave one.
std::unique_ptr<SceneAssets> SceneAssets::Open(const std::string& assetsFolder,
                                               std::string* error) {
    // The archive reports its own reason through the log; keep it for the message.
    std::string reason;
    // Each line replaces the one before, so the last one logged becomes the reason. The sink
    // refers to a local variable and must not stay installed after this function returns.
    auto previous =
        engine::SetLogSink([&](engine::LogLevel, const std::string& line) { reason = line; });
    auto images = engine::Archive::Open(assetsFolder + "/respack/images");
    // Skipped when the images failed, so the reason kept is still the one for the images.
    auto anim = images ? engine::Archive::Open(assetsFolder + "/respack/anim") : nullptr;
    engine::SetLogSink(std::move(previous));
    if (!images || !anim) {
        if (error) *error = reason.empty() ? "cannot open the archives in " + assetsFolder : reason;
        return nullptr;
    }
    return std::make_unique<SceneAssets>(std::move(images), std::move(anim));
}

SceneAssets::SceneAssets(std::unique_ptr<engine::Archive> images,
                         std::unique_ptr<engine::Archive> anim)
    : images_(std::move(images)), anim_(std::move(anim)) {}

SceneAssets::~SceneAssets() = default;

// Scenes name assets without an extension, and these three lookups add it: sprite "Moon" is looked
// up as "Moon.png".
bool SceneAssets::HasSprite(const std::string& name) const {
    return images_->Has(name + ".png");
}

bool SceneAssets::HasSkeleton(const std::string& name) const {
    return anim_->Has(name + ".skeleton.json");
}

bool SceneAssets::HasController(const std::string& name) const {
    return anim_->Has(name + ".controller.json");
}

// A file that cannot be opened gives a list with that single problem. An empty file is passed on
// as empty text, so the scene builder decides what to say about it.
std::vector<std::string> CheckSceneFile(const std::string& path, engine::Runtime& runtime,
                                        const SceneAssets* assets) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {path + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {path + ": cannot be read"};
    return CheckSceneText(text.str(), path, runtime, assets);
}

// The scene is created in the caller's runtime and is not removed here. A null assets pointer
// limits the check to the build and the game rules.
std::vector<std::string> CheckSceneText(const std::string& json, const std::string& fileName,
                                        engine::Runtime& runtime, const SceneAssets* assets) {
    std::vector<std::string> problems;
    // Components that fall back on bad values only log it; in a scene file that is still an
    // error, so every warning and error line counts.
    auto previous = engine::SetLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Info) problems.push_back(fileName + ": " + line);
    });
    std::string error;
    engine::Scene& scene = runtime.CreateScene(fileName);
    const bool built = engine::BuildScene(json, fileName, scene, &error);
    // Restored before the result is looked at, so every way out below leaves the caller's sink in
    // place and the local list is no longer written to by the log.
    engine::SetLogSink(std::move(previous));
    if (!built) {
        // The build error goes in front of the lines logged on the way to it, so the first line
        // says why the build failed.
        problems.insert(problems.begin(),
                        error.empty() ? fileName + ": the scene did not build" : error);
        // Stops here because the rules and the asset search expect a completely built tree.
        return problems;
    }
    for (std::string& problem : CheckGameSceneRules(scene, fileName))
        problems.push_back(std::move(problem));
    if (!assets) return problems;

    for (const NamedAsset& asset : AssetsOf(scene)) {
        bool found = false;
        const char* what = "";
        switch (asset.kind) {
            case AssetKind::Sprite:
                found = assets->HasSprite(asset.name);
                what = "image";
                break;
            case AssetKind::Skeleton:
                found = assets->HasSkeleton(asset.name);
                what = "skeleton";
                break;
            case AssetKind::Controller:
                found = assets->HasController(asset.name);
                what = "animator controller";
                break;
        }
        if (!found) {
            // Gives, for example, "a.json: Moon: Image: no image named 'Glow' in the built
            // archives". An asset used in several places gets a line for each.
            problems.push_back(fileName + ": " + asset.where + ": no " + what + " named '" +
                               asset.name + "' in the built archives");
        }
    }
    return problems;
}

// Names come in scene order and repeat when several components use the same sprite. Empty sprite
// fields are not among them.
std::vector<std::string> SpriteNames(const engine::Scene& scene) {
    std::vector<std::string> names;
    for (const NamedAsset& asset : AssetsOf(scene)) {
        if (asset.kind == AssetKind::Sprite) names.push_back(asset.name);
    }
    return names;
}

}  // namespace lily
