#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"

using namespace enginetest;
using engine::GameObject;

namespace {

// Kept across loads; a second copy removes its own object.
class Keeper : public engine::Behaviour {
public:
    static inline engine::Ref<Keeper> instance;
    bool awoke = false;  // went on past the rule
    void Awake() override { awoke = engine::KeepSingleInstance(*this, instance); }
};

// Builds one object a frame, then reports the scene complete.
class TestLoadJob : public engine::SceneLoadJob {
public:
    explicit TestLoadJob(std::vector<std::string> names) : names_(std::move(names)) {}
    bool Step(engine::Scene& scene) override {
        // Completion is reported by the call after the last object, so two names take three steps
        // and an empty list takes one.
        if (next_ == names_.size()) return true;
        // Created unactivated, so no callback runs while the scene is being filled; that also
        // leaves time to set the label before the probe's Awake uses it.
        GameObject* object = GameObject::CreateUnactivated(names_[next_], nullptr, &scene);
        if (names_[next_] == "keeper") object->AddComponent<Keeper>();
        object->AddComponent<Probe>()->label = names_[next_];
        object->GetComponent<Probe>()->logFrames = false;
        ++next_;
        return false;
    }
    const std::string& Error() const override { return error_; }

private:
    std::vector<std::string> names_;
    std::size_t next_ = 0;
    std::string error_;
};

}  // namespace

TEST(SceneLoad, InTheBackgroundOverFramesWithASurvivorAndASecondSingleton) {
    RuntimeFixture fixture;
    fixture.runtime.SetBuildList({"scenes/splash.json", "scenes/game.json"});
    fixture.runtime.SetSceneLoader([](int index, const std::string&) {
        return std::make_unique<TestLoadJob>(index == 0
                                                 ? std::vector<std::string>{"keeper", "logo"}
                                                 : std::vector<std::string>{"keeper", "menu"});
    });
    // A first load gives the singleton and a plain object.
    auto first = fixture.runtime.LoadSceneAsync(0);
    int frames = 0;
    while (!first->isDone) {
        fixture.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(first->failed);
    EXPECT_EQ(frames, 3);  // two objects, one a frame, then the swap
    Keeper* original = Keeper::instance.Get();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->gameObject->GetScene(), &fixture.runtime.PersistentScene());

    TheJournal().Clear();
    auto second = fixture.runtime.LoadSceneAsync(1);
    fixture.Frames(1);
    EXPECT_FALSE(second->isDone);
    EXPECT_NE(fixture.runtime.Find("logo"), nullptr) << "the old scene lives while loading";
    while (!second->isDone)
        fixture.Frames(1);
    fixture.Frames(1);

    EXPECT_EQ(fixture.runtime.ActiveScene().Name(), "game");
    EXPECT_EQ(fixture.runtime.Find("logo"), nullptr);
    EXPECT_NE(fixture.runtime.Find("menu"), nullptr);
    EXPECT_EQ(Keeper::instance.Get(), original) << "the survivor stays the instance";
    std::vector<Keeper*> keepers;
    fixture.runtime.FindObjectsOfType(keepers, true);
    EXPECT_EQ(keepers.size(), 1u) << "the second copy removed itself";
    // The old scene's objects were disabled and destroyed; the new ones woke and started.
    EXPECT_EQ(TheJournal().Joined(),
              "logo.OnDisable logo.OnDestroy keeper.Awake keeper.OnEnable menu.Awake "
              "menu.OnEnable keeper.Start menu.Start keeper.OnDisable keeper.OnDestroy");
    Keeper::instance.Reset();
}

TEST(SceneLoad, ALaterSingleInstanceGoesWithoutMovingItsSceneAndReplacesOneOnItsWayOut) {
    RuntimeFixture fixture;
    engine::Scene& scene = fixture.runtime.ActiveScene();
    GameObject* first = GameObject::Create("Managers");
    Keeper* kept = first->AddComponent<Keeper>();
    EXPECT_TRUE(kept->awoke);
    EXPECT_EQ(first->GetScene(), &fixture.runtime.PersistentScene());

    // A copy under a scene root of its own: the root must stay in the scene it was loaded into.
    GameObject* holder = GameObject::Create("Level");
    GameObject* copy = GameObject::Create("Managers", holder->transform);
    Keeper* later = copy->AddComponent<Keeper>();
    EXPECT_FALSE(later->awoke);
    EXPECT_TRUE(copy->IsDestroyPending());
    EXPECT_EQ(holder->GetScene(), &scene) << "a removed copy is not kept across loads";
    EXPECT_EQ(Keeper::instance.Get(), kept);

    // The registered one is on its way out: a copy waking in the same frame takes over.
    engine::Destroy(first);
    GameObject* next = GameObject::Create("Managers");
    Keeper* successor = next->AddComponent<Keeper>();
    EXPECT_TRUE(successor->awoke);
    EXPECT_EQ(Keeper::instance.Get(), successor);
    fixture.Frames(1);
    EXPECT_EQ(Keeper::instance.Get(), successor);
    EXPECT_EQ(next->GetScene(), &fixture.runtime.PersistentScene());
    Keeper::instance.Reset();
}

TEST(SceneLoad, UnknownBuildIndexFailsAtOnce) {
    RuntimeFixture fixture;
    fixture.runtime.SetBuildList({"scenes/splash.json"});
    // The list holds one entry, so index 5 is out of range; the operation comes back already
    // finished and failed, with no frame run.
    auto op = fixture.runtime.LoadSceneAsync(5);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
}
