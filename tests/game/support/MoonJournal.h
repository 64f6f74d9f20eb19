#pragma once
// A moon for rigs that writes down what it is asked to play: the real Moon component over an
// animator with one state per MoonAnimation trigger, each state's clip naming its trigger in an
// event at its start, which the journal hears. The fixture runs an AnimationModule; the played
// animations show in the journal in the animate step of the frame they were asked for.

#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/GameObject.h"
#include "game/core/Enums.h"
#include "game/core/Moon.h"

namespace gametest {

class MoonJournal {
public:
    // Makes the moon object, active, with its clips in the global animation library.
    MoonJournal() {
        std::string error;
        std::string states, transitions, parameters;
        auto& library = engine::AnimationLibrary::Global();
        library.AddClip(engine::ParseAnimationClip(R"({"loop": true, "length": 1, "curves": []})",
                                                   "moon journal", "journal_still", error));
        for (int i = 0; i < static_cast<int>(std::size(MOON_TRIGGERS)); ++i) {
            const std::string trigger(MOON_TRIGGERS[i]);
            library.AddClip(engine::ParseAnimationClip(
                R"({"loop": false, "length": 1, "curves": [], "events": [{"time": 0,
                    "function": "Played", "int": )" +
                    std::to_string(i) + "}]}",
                "moon journal", "journal_" + trigger, error));
            const std::string sep = i ? ", " : "";
            parameters += sep + R"({"name": ")" + trigger + R"(", "type": "trigger"})";
            states += sep + R"({"name": ")" + trigger + R"(", "clip": "journal_)" + trigger + "\"}";
            transitions += sep + R"({"from": "any", "to": ")" + trigger +
                           R"(", "conditions": [{"parameter": ")" + trigger + "\"}]}";
        }
        const std::string controller =
            R"({"defaultState": "rest", "parameters": [)" + parameters +
            R"(], "states": [{"name": "rest", "clip": "journal_still"}, )" + states +
            R"(], "transitions": [)" + transitions + "]}";
        object = engine::GameObject::Create("Moon");
        object->SetActive(false);
        animator = object->AddComponent<engine::Animator>();
        animator->SetController(
            engine::ParseAnimatorController(controller, "moon journal", "moon", error));
        moon = object->AddComponent<Moon>();
        moon->anim = animator;
        animator->AddEventHandler("Played", object, [this](const engine::AnimationEvent& event) {
            played.push_back(static_cast<MoonAnimation>(event.intParameter));
        });
        object->SetActive(true);
    }

    engine::GameObject* object = nullptr;
    engine::Animator* animator = nullptr;
    Moon* moon = nullptr;
    std::vector<MoonAnimation> played;
};

}  // namespace gametest
