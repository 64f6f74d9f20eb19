#include "tools/scenecheck/SceneCheck.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Archive.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tools/scenecheck/GameSceneRules.h"

namespace lily {
namespace {

using Json = nlohmann::json;

// Asset-name fields of engine components and what they name.
enum class AssetKind { Sprite, Skeleton, Controller };

struct NamedAsset {
    AssetKind kind;
    std::string name;
    std::string where;  // object path and component type
};

void CollectAssets(const Json& object, const std::string& parentPath,
                   std::vector<NamedAsset>& out) {
    if (!object.is_object()) return;
    const auto nameIt = object.find("name");
    const std::string name = nameIt != object.end() && nameIt->is_string()
                                 ? nameIt->get<std::string>()
                                 : std::string("?");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (const auto it = object.find("components"); it != object.end() && it->is_array()) {
        for (const Json& component : *it) {
            if (!component.is_object()) continue;
            const std::string type = component.value("type", std::string("?"));
            const auto add = [&](const char* field, AssetKind kind) {
                const auto value = component.find(field);
                if (value == component.end() || !value->is_string()) return;
                const std::string assetName = value->get<std::string>();
                if (!assetName.empty()) out.push_back({kind, assetName, path + ": " + type});
            };
            add("sprite", AssetKind::Sprite);
            add("skeleton", AssetKind::Skeleton);
            add("controller", AssetKind::Controller);
        }
    }
    if (const auto it = object.find("children"); it != object.end() && it->is_array()) {
        for (const Json& child : *it)
            CollectAssets(child, path, out);
    }
}

std::vector<NamedAsset> AssetsOf(const Json& scene) {
    std::vector<NamedAsset> assets;
    if (const auto it = scene.find("objects"); it != scene.end() && it->is_array()) {
        for (const Json& object : *it)
            CollectAssets(object, "", assets);
    }
    return assets;
}

}  // namespace

std::unique_ptr<SceneAssets> SceneAssets::Open(const std::string& assetsFolder,
                                               std::string* error) {
    // The archive reports its own reason through the log; keep it for the message.
    std::string reason;
    auto previous =
        engine::SetLogSink([&](engine::LogLevel, const std::string& line) { reason = line; });
    auto images = engine::Archive::Open(assetsFolder + "/respack/images");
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

bool SceneAssets::HasSprite(const std::string& name) const {
    return images_->Has(name + ".png");
}

bool SceneAssets::HasSkeleton(const std::string& name) const {
    return anim_->Has(name + ".skeleton.json");
}

bool SceneAssets::HasController(const std::string& name) const {
    return anim_->Has(name + ".controller.json");
}

std::vector<std::string> CheckSceneFile(const std::string& path, engine::Runtime& runtime,
                                        const SceneAssets* assets) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {path + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {path + ": cannot be read"};
    return CheckSceneText(text.str(), path, runtime, assets);
}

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
    engine::SetLogSink(std::move(previous));
    if (!built) {
        problems.insert(problems.begin(),
                        error.empty() ? fileName + ": the scene did not build" : error);
        return problems;
    }
    for (std::string& problem : CheckGameSceneRules(scene, fileName))
        problems.push_back(std::move(problem));
    if (!assets) return problems;

    const Json data = Json::parse(json, nullptr, false);
    for (const NamedAsset& asset : AssetsOf(data)) {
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
            problems.push_back(fileName + ": " + asset.where + ": no " + what + " named '" +
                               asset.name + "' in the built archives");
        }
    }
    return problems;
}

std::vector<std::string> SpriteNames(const std::string& json) {
    const Json data = Json::parse(json, nullptr, false);
    std::vector<std::string> names;
    if (data.is_discarded()) return names;
    for (const NamedAsset& asset : AssetsOf(data)) {
        if (asset.kind == AssetKind::Sprite) names.push_back(asset.name);
    }
    return names;
}

}  // namespace lily
