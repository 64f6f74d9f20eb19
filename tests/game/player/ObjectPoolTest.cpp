// The object pool through the frame loop: filling one copy a frame, Get and Free order, growth
// on demand, requests during the filling, frees that must be ignored, the single manager across
// scene loads, and pooled particle effects returning themselves when they stop.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "game/GameComponents.h"
#include "game/player/ObjectPool.h"
#include "game/player/ObjectPoolManager.h"
#include "game/player/ParticleEnd.h"
#include "tests/engine/core/Probe.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Tests build a manager with MakeManager, run frames until its pools are filled and then compare
// the idle lists with what they expect. Warnings and errors are collected in `problems`, so a test
// can also prove that nothing was reported.
class ObjectPoolTest : public enginetest::RuntimeFixture, public testing::Test {
protected:
    ObjectPoolTest() {
        // Both sets of component types are registered because the scene data in one test creates
        // the pool manager by its type name.
        engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
        RegisterGameComponents(engine::ComponentRegistry::Global());
        runtime.AddModule(render);
        // The sink captures this fixture, so the destructor must put the previous one back before
        // the fixture is gone. Info lines are dropped and do not count as problems.
        previousSink = engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) problems.push_back(line);
        });
    }
    ~ObjectPoolTest() override { engine::SetLogSink(previousSink); }

    // A manager over templates kept under it (so they survive scene loads with it); Start, and
    // with it the filling, comes with the first frame.
    ObjectPoolManager* MakeManager(const std::vector<std::string>& names,
                                   std::vector<int> amounts = {}) {
        GameObject* object = GameObject::Create("PoolManager");
        GameObject* templates = GameObject::Create("Templates", object->transform);
        auto* manager = object->AddComponent<ObjectPoolManager>();
        for (const std::string& name : names)
            manager->poolList.emplace_back(GameObject::Create(name, templates->transform));
        // The amounts pair with the names by position. An empty list leaves the choice to the
        // manager's defaultAmount.
        manager->poolAmount = std::move(amounts);
        return manager;
    }

    // The whole idle list, front first.
    static std::vector<GameObject*> Idle(const ObjectPool& pool) {
        std::vector<GameObject*> out;
        // The list is read in place and nothing is taken from it, so a check does not change the
        // order it looks at.
        for (std::size_t i = 0; i < pool.unusedList.Count(); ++i)
            out.push_back(pool.unusedList[i].Get());
        return out;
    }

    // The backend is declared before the render module that is built on it, since members are
    // constructed in the order of declaration.
    engine::NullBackend backend{{100, 100}};
    engine::RenderModule render{backend};
    engine::LogSink previousSink;
    std::vector<std::string> problems;  // warnings and errors logged
};

// A missing or zero amount falls back to the default, and a negative one makes no copies and
// warns. With amounts {2}, a default of 4 and three templates, the pools get 2, 4 and 4 copies, 10
// in total.
TEST_F(ObjectPoolTest, FillsOneCopyPerFrameWithTheAmountOfEachTemplate) {
    const struct {
        const char* label;
        int templates;
        std::vector<int> poolAmount;
        int defaultAmount;
        std::vector<int> expected;
        bool warns;
    } cases[] = {
        {"no amounts", 2, {}, 4, {4, 4}, false},
        {"amounts shorter than templates", 3, {2}, 4, {2, 4, 4}, false},
        {"zero means the default", 2, {0, 3}, 4, {4, 3}, false},
        {"scene default", 2, {0}, 1, {1, 1}, false},
        {"negative amount makes none", 2, {-2, 1}, 4, {0, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        problems.clear();
        runtime.CreateScene(c.label);
        std::vector<std::string> names;
        for (int i = 0; i < c.templates; ++i)
            names.push_back("Effect_" + std::to_string(i));
        ObjectPoolManager* manager = MakeManager(names, c.poolAmount);
        // The default is set after the manager exists but before the first frame, which is early
        // enough because the filling begins with Start.
        manager->defaultAmount = c.defaultAmount;
        ASSERT_EQ(ObjectPoolManager::Instance(), manager);

        int total = 0;
        for (int amount : c.expected)
            total += amount;
        // The first copy comes with Start, the next at the end of that frame, then one a frame.
        auto made = [&] {
            // Children of the pool folders are counted, not idle entries, so the figure covers
            // every copy made. A pool whose folder is not set adds nothing.
            int count = 0;
            for (const auto& [name, pool] : manager->objectPoolList)
                if (GameObject* folder = pool.folder.Get())
                    count += static_cast<int>(folder->ChildCount());
            return count;
        };
        // For a total of 10 there are 2 copies after frame 1 and 10 after frame 9. The loop runs
        // to frame 12, so copies made beyond the total would show.
        for (int frame = 1; frame <= total + 2; ++frame) {
            Frames(1);
            EXPECT_EQ(made(), std::min(total, frame + 1)) << "after frame " << frame;
        }

        ASSERT_EQ(manager->objectPoolList.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const ObjectPool& pool = manager->objectPoolList.at(names[i]);
            EXPECT_EQ(pool.source, manager->poolList[i]);
            GameObject* folder = pool.folder.Get();
            ASSERT_NE(folder, nullptr);
            EXPECT_EQ(folder->name, names[i]);
            // The folder hangs under the manager, so the copies go wherever the manager goes,
            // including across scene loads.
            EXPECT_EQ(folder->Parent(), manager->gameObject);
            EXPECT_EQ(pool.maxAmount, c.expected[i]);
            ASSERT_EQ(static_cast<int>(pool.unusedList.Count()), c.expected[i]);
            ASSERT_EQ(static_cast<int>(folder->ChildCount()), c.expected[i]);
            for (std::size_t j = 0; j < pool.unusedList.Count(); ++j) {
                GameObject* copy = pool.unusedList[j].Get();
                // Idle order must match creation order, because Get serves from the front and the
                // first copy made is therefore the first one handed out.
                EXPECT_EQ(copy, folder->Child(j)) << "idle list in creation order";
                EXPECT_NE(copy, pool.source.Get());
                EXPECT_EQ(copy->name, names[i]);
                EXPECT_FALSE(copy->ActiveSelf());
            }
        }
        EXPECT_EQ(problems.empty(), !c.warns);
        // Next case: a fresh manager in a fresh scene.
        runtime.DestroyImmediate(manager->gameObject);
    }
}

// The idle list works as a queue. From [a, b, c], two requests leave [c]; freeing b and then a
// gives [c, b, a], and the next three requests return them in that order.
TEST_F(ObjectPoolTest, GetTakesFromTheFrontFreeAppendsAndAnEmptyPoolGrows) {
    ObjectPoolManager* manager = MakeManager({"Effect_Bounce"}, {3});
    Frames(5);
    ObjectPool& pool = manager->objectPoolList.at("Effect_Bounce");
    const std::vector<GameObject*> made = Idle(pool);
    ASSERT_EQ(made.size(), 3u);
    GameObject *a = made[0], *b = made[1], *c = made[2];

    GameObject* first = manager->Get("Effect_Bounce");
    GameObject* second = manager->Get("Effect_Bounce");
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());
    EXPECT_EQ(Idle(pool), (std::vector<GameObject*>{c}));

    // Returned copies queue up behind the idle one, in the order they came back.
    manager->Free(b);
    manager->Free(a);
    EXPECT_FALSE(a->ActiveSelf() || b->ActiveSelf());
    EXPECT_EQ(Idle(pool), (std::vector<GameObject*>{c, b, a}));
    EXPECT_EQ(manager->Get("Effect_Bounce"), c);
    EXPECT_EQ(manager->Get("Effect_Bounce"), b);
    EXPECT_EQ(manager->Get("Effect_Bounce"), a);

    // Asking for more than exist makes new copies under the folder; freed, they stay.
    GameObject* extra1 = manager->Get("Effect_Bounce");
    GameObject* extra2 = manager->Get("Effect_Bounce");
    ASSERT_NE(extra1, nullptr);
    ASSERT_NE(extra2, nullptr);
    EXPECT_NE(extra1, extra2);
    for (GameObject* extra : {extra1, extra2}) {
        EXPECT_EQ(extra->Parent(), pool.folder.Get());
        EXPECT_TRUE(extra->ActiveSelf());
        EXPECT_EQ(extra->name, "Effect_Bounce");
    }
    for (GameObject* copy : {a, b, c, extra1, extra2})
        manager->Free(copy);
    EXPECT_EQ(pool.unusedList.Count(), 5u);
    EXPECT_EQ(pool.folder->ChildCount(), 5u);
    // maxAmount stays at the configured 3 although 5 copies now exist. It is the amount to fill,
    // not a limit on growth.
    EXPECT_EQ(pool.maxAmount, 3);

    // A long run of use never destroys a copy and never adds one once the pool is big enough.
    const std::size_t live = engine::Object::LiveCount();
    std::vector<Ref<GameObject>> all{a, b, c, extra1, extra2};
    for (int round = 0; round < 50; ++round) {
        GameObject* x = manager->Get("Effect_Bounce");
        GameObject* y = manager->Get("Effect_Bounce");
        Frames(1);
        // The copies go back in the opposite order to the one they were taken in, so the queue
        // keeps being reordered over the 50 rounds.
        manager->Free(y);
        manager->Free(x);
    }
    EXPECT_EQ(engine::Object::LiveCount(), live);
    for (const Ref<GameObject>& copy : all)
        EXPECT_TRUE(copy) << "a pooled copy was destroyed";
    EXPECT_EQ(pool.unusedList.Count(), 5u);
    EXPECT_TRUE(problems.empty());
}

// Activation happens on the way out of the idle list. A copy made on demand skips that step and
// keeps the active flag of its template, which is off here.
TEST_F(ObjectPoolTest, CopyOnDemandKeepsTheTemplatesActivationState) {
    ObjectPoolManager* manager = MakeManager({"Fish_Red"}, {1});
    // The template is switched off before the first frame, so the filled copy and the one made on
    // demand both come from an inactive template.
    manager->poolList[0]->SetActive(false);
    Frames(3);
    GameObject* filled = manager->Get("Fish_Red");
    ASSERT_NE(filled, nullptr);
    EXPECT_TRUE(filled->ActiveSelf()) << "an idle copy is activated";
    GameObject* onDemand = manager->Get("Fish_Red");
    ASSERT_NE(onDemand, nullptr);
    EXPECT_FALSE(onDemand->ActiveSelf()) << "a new copy is not activated";
    manager->Free(onDemand);
    // One copy was freed and the first is still in use, so one idle entry is right although the
    // folder holds two copies.
    EXPECT_EQ(manager->objectPoolList.at("Fish_Red").unusedList.Count(), 1u);
}

TEST_F(ObjectPoolTest, RequestsDuringTheFillingServeOnlyRegisteredPools) {
    ObjectPoolManager* manager = MakeManager({"Effect_Bounce", "Effect_Getcoin"}, {3, 1});
    // Pools are registered as the filling reaches them, so before the first frame there is none to
    // serve even a correct name.
    EXPECT_EQ(manager->Get("Effect_Bounce"), nullptr) << "nothing before the manager starts";

    Frames(1);  // Effect_Bounce registered with two copies made; Effect_Getcoin not yet
    EXPECT_EQ(manager->Get("Effect_Getcoin"), nullptr);
    GameObject* x = manager->Get("Effect_Bounce");
    GameObject* y = manager->Get("Effect_Bounce");
    // The first two requests use up the two copies made so far. The third cannot wait for the
    // filling and gets a new copy at once.
    GameObject* z = manager->Get("Effect_Bounce");  // none idle: made on demand
    ASSERT_TRUE(x && y && z);
    EXPECT_EQ(manager->objectPoolList.at("Effect_Bounce").unusedList.Count(), 0u);

    Frames(3);  // the filling goes on to its third copy, then to Effect_Getcoin
    const ObjectPool& bounce = manager->objectPoolList.at("Effect_Bounce");
    // The filling does not count copies made on demand. It still makes its 3, so the folder ends
    // with 3 + 1 = 4 children, one of them idle and three in use.
    EXPECT_EQ(bounce.maxAmount, 3);
    EXPECT_EQ(bounce.unusedList.Count(), 1u);
    EXPECT_EQ(bounce.folder->ChildCount(), 4u);
    GameObject* coin = manager->Get("Effect_Getcoin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Parent()->name, "Effect_Getcoin");
    EXPECT_TRUE(problems.empty());
}

TEST_F(ObjectPoolTest, UnknownNamesYieldNothingAndForeignFreesAreIgnored) {
    ObjectPoolManager* manager = MakeManager({"Effect_Bounce"}, {2});
    Frames(4);
    const ObjectPool& pool = manager->objectPoolList.at("Effect_Bounce");

    // Names must match exactly: a different case or a trailing space is an unknown name, and it
    // gives null without a report.
    for (const char* name : {"Nope", "", "effect_bounce", "Effect_Bounce "})
        EXPECT_EQ(manager->Get(name), nullptr) << '"' << name << '"';

    GameObject* otherParent = GameObject::Create("Stage");
    GameObject* copy = manager->Get("Effect_Bounce");
    ASSERT_NE(copy, nullptr);
    const struct {
        const char* label;
        GameObject* object;
    } ignored[] = {
        {"nothing", nullptr},
        {"a root object", GameObject::Create("Loose")},
        {"a child of a non-pool object", GameObject::Create("Child", otherParent->transform)},
        {"the template itself", pool.source.Get()},
        {"a copy moved elsewhere", copy},
    };
    // The table already holds the pointer to the copy, so moving it now still affects the last
    // case. It has to happen before the loop, while the copy is in use.
    copy->transform->SetParent(otherParent->transform);
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.label);
        GameObject* parentBefore = c.object ? c.object->Parent() : nullptr;
        manager->Free(c.object);
        // Two copies were made and one is in use, so the count stays at 1 for as long as nothing
        // is wrongly accepted.
        EXPECT_EQ(pool.unusedList.Count(), 1u);
        if (c.object) {
            EXPECT_TRUE(c.object->ActiveSelf()) << "left as it is";
            EXPECT_EQ(c.object->Parent(), parentBefore);
        }
    }
    EXPECT_TRUE(problems.empty());

    // Back under its folder the copy returns; a second free of an idle copy is refused, or
    // two callers would be handed the same copy.
    copy->transform->SetParent(pool.folder->transform);
    manager->Free(copy);
    // This second call is the one that gets reported. The idle count stays at 2, and the two
    // requests that follow must give different copies.
    manager->Free(copy);
    EXPECT_EQ(pool.unusedList.Count(), 2u);
    EXPECT_EQ(problems.size(), 1u);
    GameObject* p = manager->Get("Effect_Bounce");
    GameObject* q = manager->Get("Effect_Bounce");
    EXPECT_NE(p, q);
}

TEST_F(ObjectPoolTest, BrokenTemplateEntriesAreReportedAndTheRestServed) {
    // Four amounts are given for two names because two more entries are inserted below. The list
    // becomes Effect_Bounce, an empty entry, Effect_Bounce again and Effect_Getcoin.
    ObjectPoolManager* manager = MakeManager({"Effect_Bounce", "Effect_Getcoin"}, {1, 1, 1, 1});
    GameObject* templates = manager->poolList[0]->Parent();
    manager->poolList.insert(manager->poolList.begin() + 1, Ref<GameObject>{});
    manager->poolList.insert(
        manager->poolList.begin() + 2,
        Ref<GameObject>{GameObject::Create("Effect_Bounce", templates->transform)});
    // Two valid pools with one copy apiece need few frames. The broken entries must be skipped
    // without stopping the filling, or Effect_Getcoin would never be registered.
    Frames(4);
    EXPECT_EQ(problems.size(), 2u) << "the empty entry and the repeated name";
    ASSERT_EQ(manager->objectPoolList.size(), 2u);
    const ObjectPool& bounce = manager->objectPoolList.at("Effect_Bounce");
    EXPECT_EQ(bounce.source, manager->poolList[0]) << "the first template of a name wins";
    EXPECT_EQ(bounce.unusedList.Count(), 1u);
    EXPECT_NE(manager->Get("Effect_Getcoin"), nullptr);

    // A template gone with its scene: idle copies still serve, a new copy cannot be made.
    runtime.DestroyImmediate(manager->poolList[0].Get());
    EXPECT_NE(manager->Get("Effect_Bounce"), nullptr);
    problems.clear();
    EXPECT_EQ(manager->Get("Effect_Bounce"), nullptr);
    EXPECT_EQ(problems.size(), 1u);
}

// Loads scene data through the real loader, one scene per build index.
class JsonSceneJob final : public engine::SceneLoadJob {
public:
    explicit JsonSceneJob(std::string json) : json_(std::move(json)) {}
    // The whole scene is built in a single step, so the job is finished after the first call. It
    // returns true even when building fails; the reason is then left in error_ for Error to hand
    // out.
    bool Step(engine::Scene& scene) override {
        engine::BuildScene(json_, "scene.json", scene, &error_);
        return true;
    }
    const std::string& Error() const override { return error_; }

private:
    std::string json_;
    std::string error_;
};

// Both scenes hold a pool manager, so every load brings a rival to the one already running. The
// first must keep its place and its copies, and the newcomer must go without a report.
TEST_F(ObjectPoolTest, TheFirstManagerStaysAcrossSceneLoadsAndALaterOneRemovesItself) {
    const std::string sceneData = R"({ "objects": [
        { "name": "PoolManager",
          "components": [ { "type": "ObjectPoolManager", "poolList": ["PoolManager/Templates/Effect_Bounce"],
                            "poolAmount": [2] } ],
          "children": [ { "name": "Templates", "children": [ { "name": "Effect_Bounce" } ] } ] },
        { "name": "Stage" } ] })";
    runtime.SetBuildList({"game", "game"});
    // The index and name are ignored, so both entries of the build list give the same scene. Every
    // job gets its own copy of the text.
    runtime.SetSceneLoader(
        [&](int, const std::string&) { return std::make_unique<JsonSceneJob>(sceneData); });

    auto load = [&](int index) {
        auto operation = runtime.LoadSceneAsync(index);
        // The wait is capped at 10 frames, so a load that never finishes fails the check below
        // instead of hanging the test.
        for (int i = 0; i < 10 && !operation->isDone; ++i)
            Frames(1);
        ASSERT_TRUE(operation->isDone && !operation->failed);
    };
    load(0);
    Frames(4);
    ObjectPoolManager* first = ObjectPoolManager::Instance();
    ASSERT_NE(first, nullptr);
    const Ref<ObjectPoolManager> firstRef = first;
    // The manager has moved itself into the persistent scene, which is why replacing the active
    // scene does not destroy it or the pools beneath it.
    EXPECT_EQ(first->gameObject->GetScene(), &runtime.PersistentScene());
    const std::vector<GameObject*> idle = Idle(first->objectPoolList.at("Effect_Bounce"));
    ASSERT_EQ(idle.size(), 2u);
    std::vector<Ref<GameObject>> copies(idle.begin(), idle.end());

    for (int reload = 1; reload <= 2; ++reload) {
        SCOPED_TRACE(testing::Message() << "reload " << reload);
        load(1);
        Frames(3);
        EXPECT_TRUE(firstRef);
        EXPECT_EQ(ObjectPoolManager::Instance(), firstRef.Get());
        std::vector<ObjectPoolManager*> managers;
        // The true argument includes inactive objects, so a later manager that was merely switched
        // off would still be counted.
        runtime.FindObjectsOfType(managers, true);
        EXPECT_EQ(managers.size(), 1u) << "the later manager destroyed its own object";
        // Stage comes with the scene data, so finding it in the active scene shows that the load
        // took place and that just the extra manager was removed.
        EXPECT_NE(runtime.ActiveScene().Find("Stage"), nullptr);
        for (const Ref<GameObject>& copy : copies)
            EXPECT_TRUE(copy) << "copies live on across loads";
        GameObject* got = firstRef->Get("Effect_Bounce");
        EXPECT_EQ(got, copies[0].Get());
        firstRef->Free(got);
        // Taking the front copy and freeing it moves it to the back, so the expected list is
        // rotated in the same way. After the first reload [a, b] becomes [b, a], and the second
        // one expects b.
        std::rotate(copies.begin(), copies.begin() + 1, copies.end());
    }
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(ObjectPoolTest, AStoppedEffectReturnsItselfToItsPool) {
    ObjectPoolManager* manager = MakeManager({"Effect_Bounce"}, {2});
    // The effect is added to the template before the first frame, so that the copies made by the
    // filling carry it.
    auto* effect = manager->poolList[0]->AddComponent<engine::ParticleSystem>();
    effect->main.looping = false;
    effect->main.duration = 0.1f;
    effect->main.startLifetime = 0.2f;
    effect->main.startSpeed = 0.0f;
    // With the callback chosen, the end of the effect is passed on to ParticleEnd, which frees the
    // copy. The system does not loop and emits one burst, so it stops once its particles have
    // lived their 0.2 s.
    effect->main.stopAction = engine::ParticleStopAction::Callback;
    effect->emission.rateOverTime = 0.0f;
    effect->emission.bursts = {{0.0f, 3.0f, 1, 0.01f}};
    manager->poolList[0]->AddComponent<ParticleEnd>();
    Frames(4);
    ObjectPool& pool = manager->objectPoolList.at("Effect_Bounce");
    ASSERT_EQ(pool.unusedList.Count(), 2u);
    const std::vector<GameObject*> idle = Idle(pool);
    const std::vector<Ref<GameObject>> copies(idle.begin(), idle.end());
    const std::size_t live = engine::Object::LiveCount();

    // Two effects at once, again and again: each plays afresh, stops, and goes to the back.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        GameObject* x = manager->Get("Effect_Bounce");
        // The two effects start six frames apart, so that they end at different times and the
        // order of their return can be checked.
        Frames(6);
        GameObject* y = manager->Get("Effect_Bounce");
        ASSERT_TRUE(x && y);
        Frames(2);
        auto* system = x->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr);
        // Finding the full burst of 3 in later rounds shows that a reused copy starts again from
        // the beginning and does not stay in its stopped state.
        EXPECT_EQ(system->ParticleCount(), 3) << "played afresh when taken";
        EXPECT_EQ(pool.unusedList.Count(), 0u);
        // x has now run 6 + 2 + 7 = 15 frames and y 9. After six more frames y has run 15 as well
        // and follows x into the list.
        Frames(7);  // x past its 0.2 s, y not yet
        EXPECT_FALSE(x->ActiveSelf());
        EXPECT_TRUE(y->ActiveSelf());
        EXPECT_EQ(Idle(pool), (std::vector<GameObject*>{x}));
        Frames(6);
        EXPECT_EQ(Idle(pool), (std::vector<GameObject*>{x, y}));
    }
    EXPECT_EQ(engine::Object::LiveCount(), live);
    for (const Ref<GameObject>& copy : copies)
        EXPECT_TRUE(copy) << "a pooled copy was destroyed";
    // The template, active in the scene, played and stopped too; it is no copy and stays put.
    EXPECT_TRUE(manager->poolList[0]->ActiveSelf());
    EXPECT_TRUE(problems.empty());

    // With no manager left, a stopping effect is reported and left alone.
    GameObject* orphan = manager->Get("Effect_Bounce");
    // The copy is detached from its folder first, because destroying the manager destroys
    // everything under it.
    orphan->transform->SetParent(nullptr);
    runtime.DestroyImmediate(manager->gameObject);
    ASSERT_EQ(ObjectPoolManager::Instance(), nullptr);
    // 20 frames are more than the 15 after which the effects above had ended, so the callback has
    // come by then. It finds no manager, logs one problem and leaves the object active.
    Frames(20);
    EXPECT_TRUE(orphan->ActiveSelf());
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
