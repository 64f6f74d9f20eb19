/*
 * Checks positions, rotations, scales, parenting and sibling order on small object trees with
 * values that can be worked out by hand. Near compares vectors component by component with a small
 * tolerance, since chained transforms rarely give exact floats. Refused calls are made under
 * ScopedMisuseAllowed with a LogCapture, so a test can check both the logged line and that the
 * tree stayed as it was.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Probe.h"
#include "engine/core/Misuse.h"
#include "engine/core/Transform.h"
#include "tests/support/LogCapture.h"

using namespace enginetest;
using engine::GameObject;

namespace {
::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got ("
           << actual.x << ", " << actual.y << ", " << actual.z << ")";
}
}  // namespace

TEST(Transform, WorldFromLocalThroughRotatedScaledAndMirroredParents) {
    RuntimeFixture fixture;
    GameObject* slot = GameObject::Create("slot");
    slot->transform->SetPosition({0, 35, 0});
    GameObject* pattern = GameObject::Create("pattern", slot->transform);
    pattern->transform->SetLocalScale({-1, 1, 1});  // mirrored left-right
    GameObject* piece = GameObject::Create("piece", pattern->transform);
    piece->transform->SetLocalPosition({2, 3, 0});
    piece->transform->SetLocalEulerAngles({0, 0, 90});

    // Local (2, 3, 0) is mirrored to (-2, 3, 0) by the pattern and lifted by 35 by the slot,
    // giving (-2, 38, 0).
    EXPECT_TRUE(Near(piece->transform->Position(), {-2, 38, 0}));
    EXPECT_TRUE(Near(piece->transform->InverseTransformPoint({-2, 38, 0}), {0, 0, 0}));
    // Directions follow rotation alone: 90 degrees about Z turns up into (-1, 0, 0), and the
    // mirrored parent does not flip it to (1, 0, 0).
    EXPECT_TRUE(Near(piece->transform->Up(), {-1, 0, 0}));
    EXPECT_TRUE(Near(piece->transform->Right(), {0, 1, 0}));
    EXPECT_TRUE(Near(piece->transform->LocalEulerAngles(), {0, 0, 90}));
    // The scales are multiplied axis by axis, so the -1 stays on X although the piece is turned by
    // 90 degrees.
    EXPECT_TRUE(Near(piece->transform->LossyScale(), {-1, 1, 1}));

    // Moving the slot moves everything under it (cached world values follow).
    slot->transform->SetPosition({0, 105, 0});
    EXPECT_TRUE(Near(piece->transform->Position(), {-2, 108, 0}));
    piece->transform->SetPosition({1, 100, 0});
    // Going from world to local undoes the parents in turn: (1, 100, 0) less the slot's 105 is (1,
    // -5, 0), and the mirror makes it (-1, -5, 0).
    EXPECT_TRUE(Near(piece->transform->LocalPosition(), {-1, -5, 0}));
}

TEST(Transform, ParentChangeKeepsWorldValuesOrLocalValues) {
    RuntimeFixture fixture;
    GameObject* a = GameObject::Create("a");
    a->transform->SetPosition({5, 0, 0});
    a->transform->SetLocalEulerAngles({0, 0, 30});
    a->transform->SetLocalScale({2, 2, 1});
    GameObject* b = GameObject::Create("b");
    b->transform->SetPosition({1, 2, 0});
    // By default the world values are kept, so the local ones have to change: under a scale of 2
    // and a turn of 30 degrees, b needs a local scale of 0.5 and a turn of -30.
    b->transform->SetParent(a->transform);
    EXPECT_TRUE(Near(b->transform->Position(), {1, 2, 0}));
    EXPECT_TRUE(Near(b->transform->LossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(b->transform->EulerAngles(), {0, 0, 0}));

    GameObject* c = GameObject::Create("c");
    c->transform->SetLocalPosition({1, 0, 0});
    c->transform->SetParent(a->transform, false);
    EXPECT_TRUE(Near(c->transform->LocalPosition(), {1, 0, 0}));
    // With false the local values stay and the world ones follow: (1, 0, 0) is doubled, turned by
    // 30 degrees and moved by 5, which is about (6.73, 1, 0).
    EXPECT_TRUE(Near(c->transform->Position(), a->transform->TransformPoint({1, 0, 0})));
    // A parent cannot move under its own child (or itself): misuse, named, and nothing moves.
    engine::ScopedMisuseAllowed misuse;
    testsupport::LogCapture log;
    a->transform->SetParent(c->transform);
    c->transform->SetParent(c->transform);
    EXPECT_EQ(a->transform->Parent(), nullptr);
    EXPECT_EQ(c->transform->Parent(), a->transform);
    ASSERT_EQ(log.lines.size(), 2u) << log.Joined();
    EXPECT_EQ(log.lines[0],
              "misuse: SetParent: \"a\" under \"a/c\" would make a parenting loop; it stays where "
              "it is");
    EXPECT_EQ(log.Count("\"a/c\" under \"a/c\""), 1) << log.Joined();
}

TEST(Transform, IsDestroyedOnlyWithItsObject) {
    RuntimeFixture fixture;
    GameObject* root = GameObject::Create("root");
    GameObject* leaf = GameObject::Create("leaf", root->transform);
    engine::ScopedMisuseAllowed misuse;
    testsupport::LogCapture log;
    engine::Destroy(leaf->transform);
    fixture.runtime.DestroyImmediate(leaf->transform);
    // Runs a frame so that a destroy put off until later would show as well.
    fixture.Frames(1);
    EXPECT_EQ(root->FindChild("leaf"), leaf);
    EXPECT_EQ(leaf->transform->Parent(), root->transform);
    ASSERT_EQ(log.lines.size(), 2u) << log.Joined();
    EXPECT_EQ(log.lines[0],
              "misuse: Destroy: the Transform of \"root/leaf\" cannot be destroyed; destroy its "
              "object instead");
}

TEST(Transform, SiblingOrder) {
    RuntimeFixture fixture;
    GameObject* root = GameObject::Create("root");
    for (const char* name : {"a", "b", "c"})
        GameObject::Create(name, root->transform);
    auto order = [&] {
        std::string s;
        for (std::size_t i = 0; i < root->transform->ChildCount(); ++i)
            s += root->transform->GetChild(i)->gameObject->name;
        return s;
    };
    root->transform->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    root->transform->Find("c")->SetAsLastSibling();
    EXPECT_EQ(order(), "abc");
    // The index is the place after the move: a leaves place 0 and ends at place 1, behind b.
    root->transform->Find("a")->SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    EXPECT_EQ(root->transform->Find("c")->GetSiblingIndex(), 2);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivates) {
    RuntimeFixture fixture;
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* probeObject = GameObject::Create("p");
    probeObject->AddComponent<Probe>()->logFrames = false;
    probeObject->transform->SetParent(off->transform);
    EXPECT_FALSE(probeObject->ActiveInHierarchy());
    probeObject->transform->SetParent(nullptr);
    EXPECT_TRUE(probeObject->ActiveInHierarchy());
    // Awake comes once; each parent change that alters the effective state brings only OnDisable
    // or OnEnable. No frame runs, so no Start is expected.
    EXPECT_EQ(TheJournal().Joined(), "P.Awake P.OnEnable P.OnDisable P.OnEnable");
}
