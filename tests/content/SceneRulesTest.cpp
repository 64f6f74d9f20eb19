// The game's scene rules at build time: the shipped game scene broken one way at a time must
// fail the scene check with the object path and the field. Each row is a fault a player met
// (a trigger live in the lobby, a hint never hidden, a background the camera could not find).

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/EngineModules.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/GameComponents.h"
#include "tools/scenecheck/SceneCheck.h"

namespace {

using Json = nlohmann::json;

// Parses the file anew on each call, so a caller may edit the result freely. A file that can't be
// opened leaves the text empty, and the parse then throws instead of returning an empty scene.
Json GameScene() {
    std::ifstream in(std::string(LILY_SCENES_DIR) + "/game.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// The object at a path of names from the scene root.
Json& At(Json& scene, const std::string& path) {
    // Points at the array being searched: the root objects first, then the children of each object
    // found. The reference returned at the end points into the caller's scene, so edits through it
    // change that scene.
    Json* level = &scene["objects"];
    Json* found = nullptr;
    std::size_t start = 0;
    // With <= the loop runs at least once, so an empty path looks up an empty name and throws
    // rather than reaching the return with found still null.
    while (start <= path.size()) {
        // The last name has no slash after it, so npos is cut down to the path's length. For
        // "Canvas/InGame/Hint" (18 characters) the slash is at 6, then 13, then 18; start becomes
        // 7, 14 and 19, which ends the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        found = nullptr;
        // The scan doesn't stop at a match, so of siblings sharing a name the last one is
        // returned.
        if (level)
            for (Json& object : *level)
                if (object["name"] == name) found = &object;
        if (!found) throw std::runtime_error("no object " + path);
        // An object without children leaves level null; any further name in the path then finds
        // nothing and throws.
        level = found->contains("children") ? &(*found)["children"] : nullptr;
        start = slash + 1;
    }
    return *found;
}

// Returns the first component of the type, by reference, so that a row can edit it in place.
Json& Component(Json& object, const std::string& type) {
    for (Json& component : object["components"])
        if (component["type"] == type) return component;
    // A throw here or in At ends the whole test, so a row naming something the scene doesn't hold
    // can't pass unnoticed, but the rows after it don't run.
    throw std::runtime_error("no component " + type);
}

struct Fault {
    const char* what;
    // Edits the parsed scene in place; the file on disk is untouched.
    std::function<void(Json&)> breakIt;
    const char* expected;  // a part of the problem the check reports
};

TEST(SceneRules, EachBrokenRuleFailsTheCheckNamingTheObjectAndTheField) {
    // Both sets of component types go into the shared registry before the first scene is checked.
    engine::EngineModules::RegisterComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
    const Fault faults[] = {
        {"the moon's trigger live from the start",
         [](Json& s) { Component(At(s, "Moon"), "CircleCollider2D")["enabled"] = true; },
         R"(object "Moon": Moon field "coll": must start switched off)"},
        {"the tutorial hint shown from the start",
         [](Json& s) { At(s, "Canvas/InGame/Hint")["active"] = true; },
         R"(object "Moon": Moon field "tutorial": must start inactive)"},
        {"the cleared texts at full alpha",
         [](Json& s) {
             Component(At(s, "Canvas/StageClear/ClearedView/ClearedTexts/Title"),
                       "Text")["color"][3] = 1.0;
         },
         R"(object "Moon": Moon field "texts[0]": must start clear)"},
        {"the cleared view shown from the start",
         [](Json& s) { At(s, "Canvas/StageClear/ClearedView")["active"] = true; },
         R"(object "Moon": Moon field "toggleUI": must start inactive)"},
        {"no extra hint", [](Json& s) { Component(At(s, "Moon"), "Moon").erase("additionalUI"); },
         R"(object "Moon": Moon field "additionalUI" is missing)"},
        {"the interface blur left unset",
         [](Json& s) { Component(At(s, "GameManager"), "GameManager")["UIcamBlur"] = nullptr; },
         R"(GameManager field "UIcamBlur" should be a path or "#id" (it is required), not null)"},
        {"a pool template stored inactive",
         [](Json& s) { At(s, "GameManager/Pool/Effect_Bounce")["active"] = false; },
         R"(ObjectPoolManager field "poolList[1]": must start active)"},
        {"the background on a child of the camera",
         [](Json& s) {
             Json& camera = At(s, "Main Camera");
             // A copy, not a reference: the original is erased below, and the copy is what moves
             // to the child.
             Json scroll = Component(camera, "BackgroundScrollDown");
             Json& components = camera["components"];
             for (std::size_t i = 0; i < components.size(); ++i)
                 if (components[i]["type"] == "BackgroundScrollDown")
                     components.erase(components.begin() + static_cast<long>(i));
             At(s, "Main Camera/Background")["components"] = Json::array({scroll});
             // The field follows the component to its new object, so the reference still leads to
             // a BackgroundScrollDown and the fault left is its place.
             Component(At(s, "GameManager"), "GameManager")["bgScroll"] = "Main Camera/Background";
         },
         R"(object "Main Camera": CameraFollow: needs the BackgroundScrollDown on the same object)"},
        {"the side plants shown in the lobby",
         [](Json& s) { At(s, "Main Camera/Background/Decorations/bg_plant_a_L")["active"] = true; },
         R"(BackgroundScrollDown field "scrollObjectsByType[0]": must start inactive)"},
        {"no way to lose a frog that falls out of the view",
         [](Json& s) {
             // Removes the whole LostBelow object from the walls, not just one of its components.
             Json& walls = At(s, "PlayObjects/Walls");
             Json& children = walls["children"];
             for (std::size_t i = 0; i < children.size(); ++i)
                 if (children[i]["name"] == "LostBelow")
                     children.erase(children.begin() + static_cast<long>(i));
         },
         R"(object "PlayObjects/Walls": Wall: needs a Death trigger below the view)"},
        {"the play objects shown in the lobby",
         [](Json& s) { At(s, "PlayObjects").erase("active"); },
         R"(GameManager field "playObj": must start inactive)"},
        {"two screens up at start", [](Json& s) { At(s, "Canvas/Option")["active"] = true; },
         R"(GameManager field "toggleUI[7]": must start inactive)"},
        {"the frog drawn outside its egg",
         [](Json& s) { Component(At(s, "Frog/Body"), "SkeletonRenderer").erase("enabled"); },
         R"(object "Frog": Frog field "frogRenderer[0]": must start switched off)"},
        {"a coin pack without a price label",
         [](Json& s) {
             // An empty list, not an erased field: the field is present but names no label.
             Component(At(s, "GameManager"), "IAPManger")["IAPProductPriceTexts_coin_m"] =
                 Json::array();
         },
         R"(IAPManger field "IAPProductPriceTexts_coin_m": must name at least one price label)"},
        {"the removed mark shown from the start",
         [](Json& s) { At(s, "Canvas/Shop/NoAdsRemoved")["active"] = true; },
         R"(GameManager field "selectedImg_noAds": must start inactive)"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Each row starts from an unbroken scene and its own runtime, so one row's fault can't
        // satisfy or hide another's.
        Json scene = GameScene();
        fault.breakIt(scene);
        engine::Runtime runtime;
        // No assets are passed, so these rows need no built archives.
        const auto problems = lily::CheckSceneText(scene.dump(), "game.json", runtime, nullptr);
        bool named = false;
        // One fault may raise several problems, so the expected text may be in any of them, though
        // a failure prints only the first.
        for (const std::string& problem : problems)
            named = named || problem.find(fault.expected) != std::string::npos;
        EXPECT_TRUE(named) << "expected: " << fault.expected << "\nreported:"
                           << (problems.empty() ? std::string(" nothing") : "\n" + problems[0]);
    }
    // And the scene as shipped keeps every rule.
    engine::Runtime runtime;
    // Without this, a check that reported the same problems for every scene could pass all the
    // rows above.
    const auto problems = lily::CheckSceneText(GameScene().dump(), "game.json", runtime, nullptr);
    // The message is built only on failure, when the list has a first entry to print.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
