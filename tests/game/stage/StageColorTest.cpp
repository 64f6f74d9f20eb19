// Stage colours: the set index follows the stage number, and a new stage recolours the sky, the
// gradient masks (placed and stretched), the clouds through their shared materials and the
// active lotus decorations. The bubbles start and stop without restarting.

#include "engine/anim/SkeletonRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/stage/LevelEditor.h"
#include "tests/game/stage/StageFixture.h"

namespace stagetest {
namespace {

// Colour set k holds k in its first channel, so every table entry names its set.
glm::vec4 SetColor(int k, float channel) {
    // Sixteenths are exact in a float, so the tests can compare colours with ==; set 11 gives
    // 0.6875. The second channel tells the tables apart.
    return {static_cast<float>(k) / 16.0f, channel, 0.5f, 1.0f};
}

// SetUpScene is a plain helper that googletest does not run by itself: a test that needs the
// coloured scene calls it first, and the bubble test goes without it.
class StageColorTest : public StageFixture {
protected:
    void SetUpScene() {
        // The archives have to be on disk before Create, because activating the controller loads
        // the pattern library from them.
        WriteAllPools(3);
        Create();
        for (int k = 0; k < GameManager::BG_CHANGE_PERIOD; ++k) {
            gm->bgColors.push_back(SetColor(k, 0.1f));
            gm->gmColors_up.push_back(SetColor(k, 0.2f));
            gm->gmColors_down.push_back(SetColor(k, 0.3f));
            // Per set: the upper mask's height and vertical scale, then the lower mask's. Set 1
            // holds {7, 2, -7, 3}.
            gm->offsetPreset.push_back({6.0f + k, 1.0f + k, -6.0f - k, 2.0f + k});
            gm->cloudColors_body.push_back(SetColor(k, 0.4f));
            gm->cloudColors_edge.push_back(SetColor(k, 0.5f));
            gm->lotusColors.push_back(SetColor(k, 0.6f));
        }
        engine::GameObject* masks = engine::GameObject::Create("GradientMasks");
        for (const char* name : {"Up", "Down"}) {
            engine::GameObject* mask = engine::GameObject::Create(name, masks->transform);
            // The x of 1 and z of 5 are there to be overwritten: a recolour puts both at 0. The x
            // scale of 10.8 must survive it, as only the y scale comes from the preset.
            mask->transform->SetLocalPosition({1.0f, 0.0f, 5.0f});
            mask->transform->SetLocalScale({10.8f, 1.0f, 1.0f});
            gm->gradientMasks.emplace_back(mask->AddComponent<engine::SpriteRenderer>());
        }
        engine::GameObject* body = engine::GameObject::Create("CloudBody");
        // Order matters in this list: entry 0 takes the body colour and entry 1 the edge colour.
        gm->clouds.emplace_back(body->AddComponent<engine::SpriteRenderer>());
        engine::GameObject* edge = engine::GameObject::Create("CloudEdge", body->transform);
        gm->clouds.emplace_back(edge->AddComponent<engine::SpriteRenderer>());
        // A renderer of its own, to show the default material is left alone.
        bystander = engine::GameObject::Create("Bystander")->AddComponent<engine::SpriteRenderer>();

        engine::GameObject* bgObject = engine::GameObject::Create("Background");
        bgObject->SetActive(false);  // read only; it does not scroll here
        auto* background = bgObject->AddComponent<BackgroundScrollDown>();
        // Kind A's pair, which a stage shows, and one of kind B, which stays hidden.
        for (bool active : {true, true, false}) {
            engine::GameObject* decoration = engine::GameObject::Create("Plants");
            decoration->SetActive(active);
            // The skeleton sits on a child, so in the third decoration it is the inactive parent
            // that keeps the lotus from being tinted.
            engine::GameObject* lotus = engine::GameObject::Create("Lotus", decoration->transform);
            lotuses.push_back(lotus->AddComponent<engine::SkeletonRenderer>());
            background->scrollObjectsByType.emplace_back(decoration);
        }
        gm->bgScroll = background;
    }

    std::vector<engine::SkeletonRenderer*> lotuses;
    engine::SpriteRenderer* bystander = nullptr;
};

// The rows fit (stage - 1) / 5 modulo 12: stage 6 gives 1, stage 60 gives 11 and stage 61 wraps to
// 0. The last row steps back to stage 56, so a lower stage number must recolour too.
TEST_F(StageColorTest, NewStagesApplyTheirSet) {
    SetUpScene();
    struct Row {
        int stage, set;
    };
    // Neighbouring rows must differ in stage, since READY on an unchanged stage does not apply the
    // colours again.
    for (const Row& row :
         {Row{5, 0}, Row{6, 1}, Row{10, 1}, Row{60, 11}, Row{61, 0}, Row{56, 11}}) {
        gm->currStage = row.stage;
        gm->SetState(PlayerState::READY);
        const int k = row.set;
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        EXPECT_EQ(gm->BGIdx(), k);
        EXPECT_EQ(camera->backgroundColor, SetColor(k, 0.1f));
        engine::Renderer* up = gm->gradientMasks[0].Get();
        engine::Renderer* down = gm->gradientMasks[1].Get();
        // Reading both masks after the change also proves that they do not share a material; if
        // they did, both would show the colour written last.
        EXPECT_EQ(up->SharedMaterial()->Color(), SetColor(k, 0.2f));
        EXPECT_EQ(down->SharedMaterial()->Color(), SetColor(k, 0.3f));
        EXPECT_EQ(up->transform->LocalPosition(), glm::vec3(0.0f, 6.0f + k, 0.0f));
        EXPECT_EQ(up->transform->LocalScale(), glm::vec3(10.8f, 1.0f + k, 1.0f));
        EXPECT_EQ(down->transform->LocalPosition(), glm::vec3(0.0f, -6.0f - k, 0.0f));
        EXPECT_EQ(down->transform->LocalScale(), glm::vec3(10.8f, 2.0f + k, 1.0f));
        EXPECT_EQ(gm->clouds[0].Get()->SharedMaterial()->Color(), SetColor(k, 0.4f));
        EXPECT_EQ(gm->clouds[1].Get()->SharedMaterial()->Color(), SetColor(k, 0.5f));
        EXPECT_EQ(lotuses[0]->color, SetColor(k, 0.6f));
        EXPECT_EQ(lotuses[1]->color, SetColor(k, 0.6f));
        EXPECT_EQ(lotuses[2]->color, glm::vec4(1.0f));  // inactive: keeps its tint
        runtime.Frames(1);
    }
    // Renderers without a material of their own draw with the default one, so tinting it would
    // have coloured the bystander as well.
    EXPECT_EQ(engine::Material::Default()->Color(), glm::vec4(1.0f));
    EXPECT_EQ(bystander->SharedMaterial(), engine::Material::Default());
}

TEST_F(StageColorTest, SameStageAgainKeepsColoursAndShortTablesChangeNothing) {
    SetUpScene();
    gm->currStage = 6;
    gm->SetState(PlayerState::READY);
    // A marker no set contains, as their alpha is 1: had the second READY applied the colours, the
    // sky would be back at set 1.
    camera->backgroundColor = glm::vec4(0.0f);
    gm->SetState(PlayerState::READY);  // same stage: not applied again
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0.0f));

    // Only the sky table is cut, to sets 0 to 2; the others still have an entry 5. The sky must
    // keep the marker and one line must be logged.
    gm->bgColors.resize(3);
    LogCapture log;
    // The argument is a set index, not a stage number.
    gm->SetStageColor(5);
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0.0f));
    EXPECT_EQ(log.Count("no set 5"), 1);
}

TEST_F(StageColorTest, BubblesStartOnceAndStopUnlessDesigning) {
    WriteAllPools(2);
    Create();
    engine::NullBackend backend;
    // The module and its backend are locals, while the runtime belongs to the fixture and outlives
    // them; hence the RemoveModule at the end of the test.
    engine::RenderModule render(backend);  // particles advance with it
    runtime.runtime.AddModule(render);
    auto* particles = engine::GameObject::Create("Bubbles")->AddComponent<engine::ParticleSystem>();
    // Stopped first, so that the playing state seen below can only come from SetBubble.
    particles->Stop();
    gm->bubble = particles;

    gm->SetBubble(true);
    EXPECT_TRUE(particles->IsPlaying());
    runtime.Frames(30);
    const float time = particles->PlaybackTime();
    EXPECT_GT(time, 0.0f);
    gm->SetBubble(true);  // already playing: not restarted
    // No frame runs between the two readings, so the times are equal unless the second call
    // rewound the system.
    EXPECT_EQ(particles->PlaybackTime(), time);
    gm->SetBubble(false);
    EXPECT_FALSE(particles->IsPlaying());

    auto* editor = engine::GameObject::Create("LevelEditor")->AddComponent<LevelEditor>();
    // The bubbles are already stopped here, so the last check shows that a start request is
    // ignored in edit mode.
    editor->levelEditMode = true;
    gm->levelEditor = editor;
    gm->SetBubble(true);
    EXPECT_FALSE(particles->IsPlaying());
    runtime.runtime.RemoveModule(render);
}

}  // namespace
}  // namespace stagetest
