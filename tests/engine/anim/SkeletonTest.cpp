/*
 * Runs a small frog skeleton through a SkeletonRenderer without drawing a pixel: the tests read
 * the batches that BuildMesh returns and compare image names, corner positions, colours and bounds
 * with hand-worked values. A frog is built by registering the skeleton in the global
 * AnimationLibrary and then naming it on a fresh renderer, which looks it up at first use. From
 * there the tests change skin, bones, slots or tint, by code or through an Animator clip, and
 * build the mesh again. The last test compares a renderer that has already built its mesh with one
 * changed before its first build, so a stale mesh or box shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "AnimTestSupport.h"
#include "engine/core/Transform.h"

using namespace animtest;
using engine::GameObject;
using engine::SkeletonRenderer;

namespace {

// A frog with a body, an arm turned a quarter up from the body's right, and a hat only one skin
// has. The hand is tinted in its slot and half transparent in its attachment.
constexpr const char* FROG = R"({"name": "frog",
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 90}],
    "slots": [{"name": "body", "bone": "root", "attachment": "body"},
              {"name": "hand", "bone": "arm", "attachment": "hand", "color": [1, 0.5, 1, 1]},
              {"name": "hat", "bone": "root", "attachment": "hat"}],
    "skins": {
      "default": {"body": {"body": {"image": "frog_body", "width": 2, "height": 2}},
                  "hand": {"hand": {"image": "frog_hand", "x": 0.5, "width": 0.2, "height": 0.4,
                                    "color": [1, 1, 1, 0.5]},
                           "fist": {"image": "frog_fist", "width": 0.3, "height": 0.3}}},
      "frog_01": {"body": {"body": {"image": "frog_01_body", "width": 2, "height": 2}},
                  "hat": {"hat": {"image": "hat_01", "y": 1, "width": 1, "height": 0.5}}},
      "frog_02": {"body": {"body": {"image": "frog_02_body", "width": 2, "height": 2}}}}})";

SkeletonRenderer* MakeFrog(const char* skin = "") {
    engine::AnimationLibrary::Global().AddSkeleton(Skeleton(FROG));
    GameObject* object = GameObject::Create("Frog");
    auto* renderer = object->AddComponent<SkeletonRenderer>();
    // Set before anything asks the renderer for its skeleton, so the first lookup already finds
    // the wanted skin; the empty default leaves only the "default" attachments.
    renderer->initialSkin = skin;
    renderer->skeleton.name = "frog";  // set after waking: looked up on first use
    return renderer;
}

// Joins the image names in batch order, which follows the slots: body, hand, hat. A slot with
// nothing to draw leaves no gap, so one string checks both what is drawn and in which order.
std::string Images(SkeletonRenderer& renderer) {
    std::string out;
    for (const auto& batch : renderer.BuildMesh().Batches())
        out += (out.empty() ? "" : " ") + batch.image;
    return out;
}

::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected) {
    if (glm::all(glm::epsilonEqual(actual, expected, 1e-4f))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y
                                         << ") got (" << actual.x << ", " << actual.y << ")";
}

// The result points into the renderer's mesh, so finish reading it before changing the pose and
// building again. Null means no batch uses that image.
const engine::SkeletonBatch* BatchOf(SkeletonRenderer& renderer, const std::string& image) {
    for (const auto& batch : renderer.BuildMesh().Batches()) {
        if (batch.image == image) return &batch;
    }
    return nullptr;
}

}  // namespace

TEST(Skeleton, ASkinChangeSwapsTheAttachmentsItHasAndKeepsTheDefaultOnes) {
    AnimRuntime fixture;
    LogCapture log;
    SkeletonRenderer* frog = MakeFrog("frog_01");
    // frog_01 brings its own body and hat but no hand, so the hand comes from the default skin.
    EXPECT_EQ(Images(*frog), "frog_01_body frog_hand hat_01");
    EXPECT_EQ(frog->SkinName(), "frog_01");

    EXPECT_TRUE(frog->SetSkin("frog_02"));
    EXPECT_EQ(Images(*frog), "frog_02_body frog_hand") << "frog_02 has no hat";
    // A refused skin must leave the current one in place, which the unchanged image list below
    // confirms.
    EXPECT_FALSE(frog->SetSkin("frog_99"));
    EXPECT_EQ(log.Count("has no skin 'frog_99'; the skin stays 'frog_02'"), 1);
    EXPECT_EQ(Images(*frog), "frog_02_body frog_hand");
    EXPECT_TRUE(frog->SetSkin(""));
    EXPECT_EQ(Images(*frog), "frog_body frog_hand");
    // Two quads of two triangles each.
    EXPECT_EQ(frog->BuildMesh().TriangleCount(), 4u);
}

TEST(Skeleton, BonesPlaceTheQuadsAndTheTintMultipliesTheColours) {
    AnimRuntime fixture;
    SkeletonRenderer* frog = MakeFrog();
    frog->color = {0.35f, 0.35f, 0.35f, 1.0f};  // a skin not owned, drawn dark
    const engine::SkeletonBatch* hand = BatchOf(*frog, "frog_hand");
    ASSERT_TRUE(hand);
    ASSERT_EQ(hand->vertices.size(), 4u);
    // The arm sits at (1, 0) turned 90 degrees; the quad is 0.5 along it, 0.2 by 0.4.
    const glm::vec2 corners[] = {{1.2f, 0.4f}, {1.2f, 0.6f}, {0.8f, 0.6f}, {0.8f, 0.4f}};
    // v grows downwards, so the bottom corners have v = 1.
    const glm::vec2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(hand->vertices[i].position, corners[i])) << "corner " << i;
        EXPECT_TRUE(Near(hand->vertices[i].uv, uvs[i])) << "corner " << i;
        // Renderer tint, slot colour and attachment colour multiply per channel: green is 0.35 *
        // 0.5 * 1 = 0.175 and alpha is 1 * 1 * 0.5 = 0.5.
        EXPECT_TRUE(glm::all(glm::epsilonEqual(hand->vertices[i].color,
                                               glm::vec4(0.35f, 0.175f, 0.35f, 0.5f), 1e-5f)));
    }
    EXPECT_EQ(hand->indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    const engine::SkeletonBatch* body = BatchOf(*frog, "frog_body");
    ASSERT_TRUE(body);
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(body->vertices[0].color, glm::vec4(0.35f, 0.35f, 0.35f, 1.0f), 1e-6f)));
    frog->color.a = 0.0f;
    EXPECT_EQ(frog->BuildMesh().Batches().size(), 0u) << "a see-through figure draws nothing";
}

TEST(Skeleton, ClipsAnimateBonesSlotsAndTintAndSetupPoseResetsThem) {
    AnimRuntime fixture;
    SkeletonRenderer* frog = MakeFrog();
    auto clip = Clip(R"({"length": 1, "curves": [
        {"property": "bone.arm.rotation", "keys": [[0, 90], [1, 0]]},
        {"property": "slot.hand.attachment", "keys": [[0, "hand"], [0.5, "fist"]]},
        {"property": "slot.body.color.a", "keys": [[0, 1], [1, 0.5]]},
        {"property": "color.g", "keys": [[0, 0.25]]}]})");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("wave", clip);
    // The Animator sits on the renderer's own object because the curves give no path to a child.
    auto* anim = frog->gameObject->AddComponent<engine::Animator>();
    anim->SetController(controller);

    fixture.Frames(4, 0.25f);  // to the clip's end
    EXPECT_FLOAT_EQ(frog->FindBone("arm")->rotation, 0.0f);
    EXPECT_EQ(frog->FindSlot("hand")->attachment, "fist");
    EXPECT_FLOAT_EQ(frog->FindSlot("body")->color.a, 0.5f);
    EXPECT_FLOAT_EQ(frog->color.g, 0.25f);
    const engine::SkeletonBatch* fist = BatchOf(*frog, "frog_fist");
    ASSERT_TRUE(fist) << Images(*frog);
    // With the arm at 0 degrees the 0.3 wide fist is centred on (1, 0), so its bottom left corner
    // is (1 - 0.15, -0.15).
    EXPECT_TRUE(Near(fist->vertices[0].position, {0.85f, -0.15f})) << "the arm points right now";

    // No frame runs after this point; another one would let the Animator write the clip's values
    // over the reset pose.
    frog->SetSlotsToSetupPose();
    EXPECT_EQ(frog->FindSlot("hand")->attachment, "hand");
    EXPECT_FLOAT_EQ(frog->FindSlot("body")->color.a, 1.0f);
    EXPECT_FLOAT_EQ(frog->FindBone("arm")->rotation, 0.0f) << "slots only";
    EXPECT_EQ(Images(*frog), "frog_body frog_hand");
    frog->SetBonesToSetupPose();
    EXPECT_FLOAT_EQ(frog->FindBone("arm")->rotation, 90.0f);
}

TEST(Skeleton, AMissingSkeletonIsReportedAndDrawsNothing) {
    AnimRuntime fixture;
    LogCapture log;
    auto* renderer = GameObject::Create("Card")->AddComponent<SkeletonRenderer>();
    renderer->skeleton.name = "ghost";
    EXPECT_EQ(renderer->BuildMesh().Batches().size(), 0u);
    EXPECT_FALSE(renderer->SetSkin("frog_01"));
    EXPECT_FALSE(renderer->FindBone("root"));
    renderer->SetSlotsToSetupPose();
    // Several calls above need the skeleton, yet the failed lookup is logged once, not once per
    // call.
    EXPECT_EQ(log.Count("Card: SkeletonRenderer.skeleton: no skeleton named 'ghost'"), 1);
}

namespace {

// Every vertex of the mesh as numbers, batch by batch, for exact comparison.
std::vector<float> MeshNumbers(SkeletonRenderer& renderer) {
    std::vector<float> out;
    for (const auto& batch : renderer.BuildMesh().Batches()) {
        // The name's length stands in for the name: frog_body gives 9 and frog_01_body 12.
        // frog_hand and frog_fist both give 9, so that swap shows only in the vertices.
        out.push_back(static_cast<float>(batch.image.size()));
        for (const engine::SkeletonVertex& v : batch.vertices)
            out.insert(out.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                   v.color.b, v.color.a});
    }
    return out;
}

}  // namespace

TEST(Skeleton, AMeshKeptFromTheLastCallFollowsEveryChangeOfThePose) {
    AnimRuntime fixture;
    struct Change {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the same change
        // can then be applied to both frogs.
        void (*apply)(SkeletonRenderer&);
    };
    const Change changes[] = {
        {"bone", [](SkeletonRenderer& r) { r.FindBone("arm")->rotation = 45.0f; }},
        {"slot colour", [](SkeletonRenderer& r) { r.FindSlot("hand")->color.g = 0.1f; }},
        {"attachment", [](SkeletonRenderer& r) { r.SetAttachment("hand", "fist"); }},
        {"skin", [](SkeletonRenderer& r) { r.SetSkin("frog_01"); }},
        {"tint",
         [](SkeletonRenderer& r) {
             r.color = {0.5f, 0.5f, 0.5f, 1.0f};
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        SkeletonRenderer* kept = MakeFrog();
        // Building the mesh and box before the change matters: without it there would be nothing
        // kept that could go stale.
        const std::vector<float> before = MeshNumbers(*kept);
        const engine::Bounds boxBefore = kept->GetBounds();
        EXPECT_EQ(MeshNumbers(*kept), before) << "kept while nothing changes";
        c.apply(*kept);
        SkeletonRenderer* fresh = MakeFrog();
        // This frog is changed before its first build, so its mesh cannot hold anything from the
        // old pose. Both frogs go through the same arithmetic, which is why exact comparison
        // works.
        c.apply(*fresh);
        EXPECT_EQ(MeshNumbers(*kept), MeshNumbers(*fresh));
        // Guards against a change that does nothing, where both frogs would agree without proving
        // anything.
        EXPECT_NE(MeshNumbers(*kept), before);
        EXPECT_EQ(kept->GetBounds().min, fresh->GetBounds().min);
        EXPECT_EQ(kept->GetBounds().max, fresh->GetBounds().max);
        if (std::string(c.name) == "bone") {
            // Turning the arm from 90 to 45 degrees moves the hand's right edge from x = 1.2 to
            // about 1.57, past the body's edge at 1. Colour changes leave the box as it was, so
            // this is not asked of them.
            EXPECT_NE(kept->GetBounds().max, boxBefore.max);
        }
    }

    // The box follows the object even when the pose stays.
    SkeletonRenderer* frog = MakeFrog();
    const engine::Bounds box = frog->GetBounds();
    // Only the transform changes here, so a box kept in world space and refreshed on pose changes
    // alone would fail: min.x has to go from -1 to 4.
    frog->transform->SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(frog->GetBounds().min, box.min + glm::vec3(5.0f, 0.0f, 0.0f));
}
