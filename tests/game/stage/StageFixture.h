#pragma once
// A game controller over pattern archives of the test's own making: the assets folder points at
// a temporary folder while the test runs, so creation loads these archives through the real
// path, and the stage has six slots 70 apart and a goal line, as the game scene lays them out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/app/EngineModules.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "tests/engine/core/Probe.h"

namespace stagetest {

using PT = GameManager::PatternType;

constexpr float SLOT_HEIGHTS[] = {35.0f, 105.0f, 175.0f, 245.0f, 315.0f, 385.0f};

// A pattern template named `name`: a scaled root with one path-terrain block, so that builds
// and mirroring can be seen on the instance.
inline std::string PatternJson(const std::string& name) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [0, 5, 0], "scale": [2, 3, 1]},
  "children": [{"name": "Block", "components": [{"type": "PathTerrain",
    "points": [[-1, 0], [1, 0], [1, 1], [-1, 1]], "collider": 0}]}]})";
}

class StageFixture : public testing::Test {
protected:
    StageFixture() {
        engine::EngineModules::RegisterComponents(engine::ComponentRegistry::Global());
        RegisterGameComponents(engine::ComponentRegistry::Global());
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lilyvault-stage-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        assets = pattern;
        std::filesystem::create_directories(assets + "/respack/pattern");
        previousAssets = engine::AssetsFolder();
        engine::SetAssetsFolder(assets);
        engine::Random::Seed(1234);

        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 9.6f;
    }
    ~StageFixture() override {
        engine::SetAssetsFolder(previousAssets);
        std::error_code ignored;
        std::filesystem::remove_all(assets, ignored);
    }

    // One pool archive with a template per name (written in the order given; the archive
    // keeps name order).
    void WritePool(const std::string& word, const std::vector<std::string>& names) {
        engine::ArchiveWriter writer;
        for (const std::string& name : names)
            writer.AddText(name + ".json", PatternJson(name));
        ASSERT_TRUE(writer.Write(assets + "/respack/pattern/" + word));
    }
    // Ten start patterns and `size` templates in each other pool, named after their pool.
    void WriteAllPools(int size) {
        std::vector<std::string> start;
        for (int n = 1; n <= 10; ++n) {
            std::string name = n < 10 ? "0" : "";
            name += std::to_string(n);
            name += "_start";
            start.push_back(name);
        }
        WritePool("start", start);
        for (const char* word : {"easy", "normal", "hard", "fever"}) {
            std::vector<std::string> names;
            for (int i = 0; i < size; ++i)
                names.push_back(std::string(word) + "_" + std::to_string(i));
            WritePool(word, names);
        }
    }

    // The controller as the scene builds it: fields first, then activation (which loads the
    // library from the assets folder).
    GameManager* Create() {
        engine::GameObject* object = engine::GameObject::Create("GameManager");
        object->SetActive(false);
        gm = object->AddComponent<GameManager>();
        engine::GameObject* layout = engine::GameObject::Create("PatternLayout");
        for (float y : SLOT_HEIGHTS) {
            engine::GameObject* slot = engine::GameObject::Create("Slot", layout->transform);
            slot->transform->SetPosition({0.0f, y, 0.0f});
            gm->patternLayout.emplace_back(slot->transform);
        }
        goal = engine::GameObject::Create("GoalLine");
        gm->goalLine = goal->transform;
        object->SetActive(true);
        return gm;
    }

    // Builds the stage `n` as a new stage does: the old one torn down, the new one put up.
    void Build(int n) {
        gm->currStage = n;
        gm->bgIdx = GameManager::BackgroundSetIndex(n);
        gm->ResetPatterns();
        gm->SetPatterns();
    }

    // The template names of the built stage, slot by slot.
    std::vector<std::string> Layout() const {
        std::vector<std::string> names;
        for (const auto& instance : gm->patterns_Instant)
            names.push_back(instance.Get() ? instance.Get()->name : "<gone>");
        return names;
    }
    static std::vector<std::string> Names(const GameManager::PatternList& list) {
        std::vector<std::string> names;
        for (const auto& pattern : list)
            names.push_back(pattern->Name());
        return names;
    }
    float GoalY() const { return goal->transform->Position().y; }

    enginetest::RuntimeFixture runtime;
    std::string assets;
    std::string previousAssets;
    engine::Camera* camera = nullptr;
    GameManager* gm = nullptr;
    engine::GameObject* goal = nullptr;
};

// Collects logged lines while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::SetLogSink(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::SetLogSink(previous_); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

}  // namespace stagetest
