// The animation data as the content build packed it: everything parses with the engine's own
// loaders, refers only to images in the image archive, and the animators the game drives
// answer to the trigger, float and state names the game code uses, with the moon's clips
// calling its handlers in the order the stage-clear ending needs. Animators are driven through
// the real frame loop.

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "engine/anim/Anim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "tests/engine/core/Probe.h"
#include "tools/artcheck/ArtCheck.h"

using namespace arttest;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The moon's public handlers; its clips may call no others.
const char* const MOON_HANDLERS[] = {
    "PlayAnimByIdx",
    "PlayStartingPointAnimation",
    "HideStageClearTexts",
    "PlayDropSound",
    "ShowStartingUI",
    "CallGC",
    "ResetPlayerState",
    "SetParentOfMoon",
    "ResetParentOfMoon",
    "RingLight",
    "SetReady",
    "ToggleCollider",
    "CompleteEndingScene",
    "ReadyForEndingScene",
    "StartInterstitialAd",
};

class AnimData : public ::testing::Test {
protected:
    void SetUp() override {
        library.Clear();
        archive = OpenArchive("anim");
        ASSERT_TRUE(archive);
        world.runtime.AddModule(module);
    }
    void TearDown() override { library.Clear(); }

    int LoadAll() {
        std::vector<std::string> errors;
        auto previous = engine::SetLogSink([&](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
        const int loaded = library.LoadArchive(*archive);
        engine::SetLogSink(previous);
        for (const auto& line : errors)
            ADD_FAILURE() << line;
        return loaded;
    }

    // An animator on a fresh object, with every handler name in `handlers` recorded in order.
    engine::Animator* MakeAnimator(const std::string& controllerName,
                                   const std::vector<std::string>& handlers = {}) {
        auto* object = engine::GameObject::Create(controllerName);
        auto* animator = object->AddComponent<engine::Animator>();
        animator->controller.name = controllerName;
        for (const auto& name : handlers) {
            animator->AddEventHandler(name, object, [this, name](const engine::AnimationEvent&) {
                events.push_back(name);
            });
        }
        return animator;
    }

    void Seconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME)
            world.runtime.Frame(FRAME);
    }

    std::string StateOf(engine::Animator& animator) {
        return std::string(animator.GetCurrentAnimatorStateInfo(0).name);
    }

    engine::AnimationLibrary& library = engine::AnimationLibrary::Global();
    std::unique_ptr<engine::Archive> archive;
    enginetest::RuntimeFixture world;
    engine::AnimationModule module;
    std::vector<std::string> events;
};

TEST_F(AnimData, EveryEntryParsesAndNamesOnlyRealImages) {
    const std::vector<std::string> entries = archive->EntryNames();
    EXPECT_EQ(LoadAll(), static_cast<int>(entries.size()));

    // The same cross-checks as the build's, here against the archives themselves.
    auto images = OpenArchive("images");
    ASSERT_TRUE(images);
    artcheck::ArtCheck check;
    for (const auto& entry : images->EntryNames()) {
        if (entry.size() > 4 && entry.substr(entry.size() - 4) == ".png")
            check.AddImage(entry.substr(0, entry.size() - 4));
    }
    for (const auto& entry : entries)
        check.AddData(entry, archive->LoadText(entry).value_or(""));
    for (const auto& problem : check.Check())
        ADD_FAILURE() << problem;
}

TEST_F(AnimData, FrogSkeletonHasItsBonesAndAllSkins) {
    LoadAll();
    auto frog = library.FindSkeleton("frog");
    ASSERT_TRUE(frog);
    for (const char* bone : {"body", "head", "eyes", "mouth", "leg_front", "leg_back"})
        EXPECT_GE(frog->FindBone(bone), 0) << bone;
    for (int i = 0; i < 28; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "frog_%02d", i);
        EXPECT_GE(frog->FindSkin(name), 0) << name;
    }
}

TEST_F(AnimData, FrogFacesFollowTheirTriggersAndDeathEnds) {
    LoadAll();
    engine::Animator* frog = MakeAnimator("frog");
    // Faces that play once go back to idle; the others stay.
    const struct {
        const char* trigger;
        const char* afterASecond;
    } faces[] = {{"stanby", "stanby"}, {"jump", "idle"}, {"bounce", "idle"}, {"idle", "idle"}};
    for (const auto& face : faces) {
        frog->SetTrigger(engine::HashName(face.trigger));
        Seconds(2 * FRAME);
        EXPECT_EQ(StateOf(*frog), face.trigger);
        Seconds(1.0f);
        EXPECT_EQ(StateOf(*frog), face.afterASecond) << "a second after " << face.trigger;
    }
    // The frog's death wait: the state named "die" (compared by hash) runs past its end.
    frog->SetTrigger(engine::HashName("die"));
    Seconds(3.0f);
    const engine::AnimatorStateInfo info = frog->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, engine::HashName("die"));
    EXPECT_FALSE(info.loop);
    EXPECT_GT(info.normalizedTime, 1.0f);
}

TEST_F(AnimData, MoonEndingCallsItsHandlersInOrder) {
    LoadAll();
    auto moonClips = archive->LoadAllText(".anim.json");
    std::set<std::string> known(std::begin(MOON_HANDLERS), std::end(MOON_HANDLERS));
    for (const auto& [entry, text] : moonClips) {
        if (entry.rfind("moon_", 0) != 0) continue;
        auto clip = library.FindClip(entry.substr(0, entry.size() - 10));
        ASSERT_TRUE(clip) << entry;
        for (const auto& event : clip->events)
            EXPECT_TRUE(known.count(event.functionName))
                << entry << " calls " << event.functionName;
    }

    engine::Animator* moon = MakeAnimator(
        "moon", std::vector<std::string>(std::begin(MOON_HANDLERS), std::end(MOON_HANDLERS)));
    Seconds(FRAME);
    EXPECT_EQ(StateOf(*moon), "lobby_idle");
    // The ending, one trigger at a time as the game fires them; then what the clips call.
    const struct {
        const char* trigger;
        float seconds;
        std::vector<std::string> calls;
        const char* state;
    } steps[] = {
        {"egg_idle", 1.0f, {"SetReady", "ShowStartingUI", "RingLight"}, "egg_wait"},
        {"egg_explosion", 1.0f, {}, "moon_idle"},
        {"grow", 1.5f, {"SetParentOfMoon", "ToggleCollider", "ReadyForEndingScene"}, "grow_wait"},
        {"frogfall", 1.5f, {"ToggleCollider", "CompleteEndingScene"}, "cleared"},
        {"dwindle",
         2.5f,
         {"CallGC", "PlayStartingPointAnimation", "ResetPlayerState", "SetReady", "ShowStartingUI",
          "RingLight"},
         "egg_wait"},
        {"lobby_idle", 0.5f, {}, "lobby_idle"},
        {"drop", 1.5f, {"PlayDropSound"}, "lobby_idle"},
    };
    for (const auto& step : steps) {
        events.clear();
        moon->SetTrigger(engine::HashName(step.trigger));
        Seconds(step.seconds);
        EXPECT_EQ(events, step.calls) << "after " << step.trigger;
        EXPECT_EQ(StateOf(*moon), step.state) << "after " << step.trigger;
    }
    // The lobby check of the fader: the state name with time running.
    const engine::AnimatorStateInfo info = moon->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("lobby_idle"));
    EXPECT_GT(info.normalizedTime, 0.0f);
}

TEST_F(AnimData, PieceAnimatorsAnswerToTheirTriggers) {
    LoadAll();
    // controller, trigger, the state it plays, the state a few seconds later.
    const struct {
        const char* controller;
        const char* trigger;
        const char* state;
        const char* settles;
    } cases[] = {
        {"platform", "scaledown", "scaledown", "idle"},
        {"platform", "scaleup", "scaleup", "hidden"},
        {"platform", "transitionfromuptodown", "transitionfromuptodown", "idle"},
        {"jumping_block", "jump", "jump", "idle"},
        {"creeper", "wave", "wave", "idle"},
        {"goal_line", "goal", "goal", "idle"},
        {"skin_lock", "unlock", "unlock", "unlock"},
    };
    for (const auto& c : cases) {
        engine::Animator* animator = MakeAnimator(c.controller);
        Seconds(FRAME);
        animator->SetTrigger(engine::HashName(c.trigger));
        Seconds(2 * FRAME);
        EXPECT_EQ(StateOf(*animator), c.state) << c.controller << " after " << c.trigger;
        Seconds(3.0f);
        EXPECT_EQ(StateOf(*animator), c.settles) << c.controller << " after " << c.trigger;
        if (std::string(c.controller) == "skin_lock") {
            // The card waits for the unlock to run past its end before hiding the lock.
            EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
        }
    }
}

TEST_F(AnimData, CoinSpinSpeedFollowsItsFloat) {
    LoadAll();
    engine::Animator* slow = MakeAnimator("coin");
    engine::Animator* fast = MakeAnimator("coin");
    slow->SetFloat(engine::HashName("speed"), 0.8f);
    fast->SetFloat(engine::HashName("speed"), 1.2f);
    Seconds(0.5f);
    const float slowTime = slow->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float fastTime = fast->GetCurrentAnimatorStateInfo(0).normalizedTime;
    ASSERT_GT(slowTime, 0.0f);
    EXPECT_NEAR(fastTime / slowTime, 1.5f, 0.05f);
}

}  // namespace
