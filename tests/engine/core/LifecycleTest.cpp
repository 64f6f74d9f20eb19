/*
 * Follows objects and components from creation to destruction by comparing the journal that Probe
 * writes with the expected callback order. Awake and OnEnable run immediately when an active
 * object gains a component, or when an inactive one is first activated; Start waits for a frame,
 * and destruction for the end of one. Tests therefore run frames between a change and its check
 * wherever the effect is deferred, and clear the journal to leave setup out.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Transform.h"

using namespace enginetest;
using engine::GameObject;

TEST(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
    RuntimeFixture fixture;
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child is never deactivated itself; its parent's state alone keeps it from waking.
    GameObject* child = GameObject::Create("child", parent->transform);
    child->AddComponent<Probe>()->label = "C";
    EXPECT_EQ(TheJournal().Joined(), "");  // nothing runs on an inactive object
    fixture.Frames(1);
    EXPECT_EQ(TheJournal().Joined(), "");

    parent->SetActive(true);
    EXPECT_EQ(TheJournal().Joined(), "C.Awake C.OnEnable");
    TheJournal().Clear();
    fixture.Frames(1);
    // Start comes with the next frame, not with the activation, and precedes that frame's other
    // callbacks.
    EXPECT_EQ(TheJournal().Joined(), "C.Start C.Fixed C.Update C.Late");
}

TEST(Lifecycle, EnableAndDisableOnEveryActivationChangeAndStartOnlyOnce) {
    RuntimeFixture fixture;
    GameObject* object = GameObject::Create("o");
    auto* probe = object->AddComponent<Probe>();
    // Keeps the per-frame callbacks out of the journal, leaving only the lifecycle ones.
    probe->logFrames = false;
    fixture.Frames(1);
    object->SetActive(false);
    object->SetActive(true);
    probe->SetEnabled(false);
    probe->SetEnabled(false);  // no change, no callback
    probe->SetEnabled(true);
    fixture.Frames(2);
    EXPECT_EQ(TheJournal().Joined(),
              "P.Awake P.OnEnable P.Start P.OnDisable P.OnEnable P.OnDisable P.OnEnable");
}

TEST(Lifecycle, StartWaitsUntilEnabledAndRunsBeforeTheFirstUpdate) {
    RuntimeFixture fixture;
    GameObject* object = GameObject::Create("o");
    auto* probe = object->AddComponent<Probe>();
    // Adding the component has already woken and enabled it, so disabling it now still comes ahead
    // of Start.
    probe->SetEnabled(false);
    fixture.Frames(2);
    EXPECT_EQ(TheJournal().Joined(), "P.Awake P.OnEnable P.OnDisable");
    TheJournal().Clear();
    probe->SetEnabled(true);
    fixture.Frames(1);
    EXPECT_EQ(TheJournal().Joined(), "P.OnEnable P.Start P.Fixed P.Update P.Late");
}

TEST(Lifecycle, DisabledBehaviourGetsNoUpdatesButKeepsItsRoutines) {
    RuntimeFixture fixture;
    struct Counter : engine::Behaviour {
        int updates = 0, ticks = 0;
        void Update() override { ++updates; }
        engine::Routine Tick() {
            for (;;) {
                ++ticks;
                co_await engine::NextFrame{};
            }
        }
    };
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    // The routine runs up to its first wait right here, so ticks is 1 before any frame; 2 enabled
    // and 3 disabled frames bring it to 6.
    counter->StartRoutine(counter->Tick());
    fixture.Frames(2);
    counter->SetEnabled(false);
    fixture.Frames(3);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->ticks, 6);  // once at start, then once a frame
    counter->gameObject->SetActive(false);
    counter->gameObject->SetActive(true);
    // Reactivating does not resume the routine, so the count stays at 6.
    fixture.Frames(3);
    EXPECT_EQ(counter->ticks, 6) << "deactivating the object stops its routines";
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    RuntimeFixture fixture;
    // Destroys its victim during Update and looks at the handle straight afterwards, to show that
    // the object still exists at that point.
    struct Killer : Probe {
        engine::Ref<GameObject> victim;
        void Update() override {
            if (victim) {
                engine::Destroy(victim.Get());
                TheJournal().Add(victim ? "still-there" : "gone");
            }
        }
    };
    GameObject* victim = GameObject::Create("victim");
    // The label is set after Awake and OnEnable have run, so those went out under the default
    // label; the journal is cleared below before the frame.
    GameObject::Create("child", victim->transform)->AddComponent<Probe>()->label = "V";
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->label = "K";
    killer->logFrames = false;
    killer->victim = victim;
    engine::Ref<GameObject> ref = victim;
    TheJournal().Clear();
    fixture.Frames(1);
    EXPECT_FALSE(ref);
    // Destroying the parent takes the child with it, but V still gets its Late call first. The
    // killer's own Update replaces the probe's, so it adds no K.Update.
    EXPECT_EQ(TheJournal().Joined(),
              "V.Start K.Start V.Update still-there V.Late V.OnDisable V.OnDestroy");
    // Only the killer is left at the root.
    EXPECT_EQ(fixture.runtime.ActiveScene().RootCount(), 1u);
}

TEST(Lifecycle, ComponentDestructionAndHandlesToDestroyedThings) {
    RuntimeFixture fixture;
    GameObject* object = GameObject::Create("o");
    auto* probe = object->AddComponent<Probe>();
    probe->logFrames = false;
    engine::Ref<Probe> handle = probe;
    fixture.Frames(1);
    engine::Destroy(probe);
    // Destroy was called between frames, so the component lives on until the next frame has run.
    EXPECT_TRUE(handle);
    fixture.Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(TheJournal().Joined(), "P.Awake P.OnEnable P.Start P.OnDisable P.OnDestroy");
}

TEST(Lifecycle, FindingComponents) {
    RuntimeFixture fixture;
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden", root->transform);
    hidden->SetActive(false);
    auto* deep = GameObject::Create("deep", hidden->transform)->AddComponent<Probe>();
    // The probe lies below an inactive object, so a search skips it unless told to include
    // inactive ones.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), deep);
    // The search begins at the object itself, so it finds its own transform, not the parent's.
    EXPECT_EQ(deep->gameObject->GetComponentInParent<engine::Transform>(), deep->transform);
    EXPECT_EQ(fixture.runtime.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(fixture.runtime.FindObjectOfType<Probe>(true), deep);
    // Looking up by path reaches inactive objects without a flag.
    EXPECT_EQ(fixture.runtime.Find("root/hidden/deep"), deep->gameObject);
    EXPECT_EQ(deep->gameObject->Path(), "root/hidden/deep");
}
