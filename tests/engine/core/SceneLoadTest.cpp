/*
 * Tests loading scenes over several frames while the old one stays alive. A stand-alone load job
 * adds one object per step to a scene that is not yet active, and the runtime steps it each frame
 * until it reports completion and the scenes are swapped. Keeper plays a singleton that moves
 * itself to the persistent scene, so a second load meets an existing instance. The probes' journal
 * then shows the order in which old objects leave and new ones wake.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Transform.h"

using namespace enginetest;
using engine::GameObject;

namespace {

// Kept across loads; a second copy removes its own object.
class Keeper : public engine::Behaviour {
public:
    // Shared by every copy and by all tests in the program; the first Awake claims it.
    static inline Keeper* instance = nullptr;
    void Awake() override {
        if (!instance) {
            instance = this;
            engine::DontDestroyOnLoad(*gameObject);
        } else if (instance != this) {
            engine::Destroy(gameObject);
        }
    }
    void OnDestroy() override {
        // Only the holder clears the pointer, so the destruction of a second copy leaves the
        // survivor registered.
        if (instance == this) instance = nullptr;
    }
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
    // The load advances only inside frames, so the loop has to run them to see the operation
    // finish.
    while (!first->isDone) {
        fixture.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(first->failed);
    EXPECT_EQ(frames, 3);  // two objects, one a frame, then the swap
    Keeper* original = Keeper::instance;
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->gameObject->GetScene(), &fixture.runtime.PersistentScene());

    // Drops the first load's entries, leaving just those of the second load for the comparison
    // below.
    TheJournal().Clear();
    auto second = fixture.runtime.LoadSceneAsync(1);
    fixture.Frames(1);
    EXPECT_FALSE(second->isDone);
    EXPECT_NE(fixture.runtime.Find("logo"), nullptr) << "the old scene lives while loading";
    while (!second->isDone)
        fixture.Frames(1);
    // By the end of this extra frame the new objects have started and the second keeper's delayed
    // removal is done.
    fixture.Frames(1);

    // The scene's name is the build list path without folder and extension: "scenes/game.json"
    // becomes "game".
    EXPECT_EQ(fixture.runtime.ActiveScene().Name(), "game");
    EXPECT_EQ(fixture.runtime.Find("logo"), nullptr);
    EXPECT_NE(fixture.runtime.Find("menu"), nullptr);
    EXPECT_EQ(Keeper::instance, original) << "the survivor stays the instance";
    std::vector<Keeper*> keepers;
    fixture.runtime.FindObjectsOfType(keepers, true);
    EXPECT_EQ(keepers.size(), 1u) << "the second copy removed itself";
    // The old scene's objects were disabled and destroyed; the new ones woke and started.
    EXPECT_EQ(TheJournal().Joined(),
              "logo.OnDisable logo.OnDestroy keeper.Awake keeper.OnEnable menu.Awake "
              "menu.OnEnable keeper.Start menu.Start keeper.OnDisable keeper.OnDestroy");
    // Cleared by hand so that no later test finds a pointer into this fixture's runtime.
    Keeper::instance = nullptr;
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
