// The contact pieces of the patterns through a real physics world: the jumping block's throw,
// the deadly area, the coin, and how all four ignore anything that is not the frog.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/Anim.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/obstacles/Coin.h"
#include "game/obstacles/Creeper.h"
#include "game/obstacles/Death.h"
#include "game/obstacles/JumpingBlock.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"
#include "tests/game/core/SoundSceneFixture.h"
#include "tests/game/support/RealClips.h"

namespace {

// With POWER as an impulse, the throw speed is 30 / 2 = 15 units per second.
constexpr float FROG_MASS = 2.0f;
constexpr float POWER = 30.0f;

// Adds animation and physics to the sound scene's runtime, then builds pools, manager and frog.
// Tests put a piece in place, move a body onto it with Place and step frames, so the contacts come
// from the physics world and not from direct calls.
class Contacts : public gametest::SoundScene {
protected:
    Contacts() {
        engine::RegisterRenderAnimation();
        gametest::LoadRealClips();
        Runtime().AddModule(animation);
        Runtime().AddModule(physics);
        Build();
        // Clip i carries the same name as entry i of the manager's soundEffects, so a sound heard
        // as "s9" identifies sound type 9.
        for (int i = 0; i < SOUND_TYPE_COUNT; ++i)
            engine::AudioModule::Current().AddClip(audiotest::Tone(ClipName(i), 0.1));

        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform->SetPosition({0.0f, 0.0f, -10.0f});
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 9.6f;

        BuildPools();
        BuildManager();
        frog = BuildFrog();
        Frames(5);  // pools fill, everything starts
        // Heard also clears the records, so sounds made during start-up do not show up in a test.
        Heard();
    }
    // The modules are members of this class and die before the base destructor stops the runtime,
    // so they are taken out of it here. The animation library is global and is emptied so that
    // nothing loaded here reaches the next test.
    ~Contacts() override {
        Runtime().RemoveModule(physics);
        Runtime().RemoveModule(animation);
        engine::AnimationLibrary::Global().Clear();
    }

    // The clip of sound type i is "s<i>" (appended: GCC 12 misreads "s" + to_string).
    static std::string ClipName(int i) {
        std::string name = "s";
        name += std::to_string(i);
        return name;
    }

    void BuildPools() {
        engine::GameObject* object = engine::GameObject::Create("PoolManager");
        engine::GameObject* templates = engine::GameObject::Create("Templates", object->transform);
        // The templates hang under an inactive parent, so they stay out of play themselves.
        templates->SetActive(false);
        pools = object->AddComponent<ObjectPoolManager>();
        // These names are also the keys by which IdleCopies and the burst test find the pools.
        for (std::string_view name :
             {JumpingBlock::JUMP_PARTICLE_NAME, Coin::EFFECT_GETCOIN, Frog::EFFECT_FART})
            pools->poolList.emplace_back(
                engine::GameObject::Create(std::string(name), templates->transform));
        pools->defaultAmount = 2;
    }

    void BuildManager() {
        engine::GameObject* object = engine::GameObject::Create("GameManager");
        object->SetActive(false);
        gm = object->AddComponent<GameManager>();
        for (int i = 0; i < SOUND_TYPE_COUNT; ++i)
            gm->soundEffects.push_back({ClipName(i)});
        gm->goalLine = engine::GameObject::Create("Goal")->transform;
        // Far above every piece and above FAR_AWAY's height of 50, so parking the frog does not
        // carry it over the goal line.
        gm->goalLine->SetPosition({0.0f, 100.0f, 0.0f});
        gm->UIAnim = engine::GameObject::Create("MainMenu")->AddComponent<engine::Animator>();
        object->SetActive(true);
    }

    // A weightless frog far from everything.
    Frog* BuildFrog() {
        engine::GameObject* object = engine::GameObject::Create("Frog");
        object->SetActive(false);
        object->tag = std::string(FROG_TAG);
        object->transform->SetPosition(FAR_AWAY);
        auto* body = object->AddComponent<engine::RigidBody2D>();
        body->SetMass(FROG_MASS);
        // Without gravity, the velocity after a contact is the piece's doing alone, and a waiting
        // frog stays where it was put.
        body->SetGravityScale(0.0f);
        body->SetFreezeRotation(true);
        object->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        auto* result = object->AddComponent<Frog>();
        result->frogBody = engine::GameObject::Create("Body", object->transform)->transform;
        object->SetActive(true);
        return result;
    }

    // Something else that moves through the stage, tagged `tag`.
    engine::GameObject* Visitor(const std::string& tag) {
        // Has a collider of the frog's size and no gravity either, so a visitor reaches a piece
        // just as the frog would and the tag is what sets it apart.
        engine::GameObject* object = engine::GameObject::Create("Visitor_" + tag);
        object->tag = tag;
        object->transform->SetPosition(FAR_AWAY);
        auto* body = object->AddComponent<engine::RigidBody2D>();
        body->SetGravityScale(0.0f);
        object->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        return object;
    }

    // A trigger box at `at`, as the pattern pieces carry them.
    static engine::GameObject* Trigger(const std::string& name, glm::vec3 at,
                                       engine::Transform* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        // The position is set in world space after parenting, so a mirrored parent does not shift
        // the piece away from `at`.
        object->transform->SetPosition(at);
        auto* box = object->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1.0f, 1.0f});
        // A trigger reports the overlap without pushing the body, so any velocity seen afterwards
        // was given by the piece.
        box->SetTrigger(true);
        return object;
    }

    static engine::Animator* Animate(engine::GameObject* object, const char* controller) {
        auto* anim = object->AddComponent<engine::Animator>();
        // Controllers are looked up by name in the global library, so this can only follow the
        // loading done in the constructor.
        anim->SetController(engine::AnimationLibrary::Global().FindController(controller));
        return anim;
    }

    JumpingBlock* Block(glm::vec3 at, float rotationZ, engine::Transform* parent = nullptr) {
        engine::GameObject* object = Trigger("JumpingBlock", at, parent);
        // The angle is local, so a mirrored pattern flips the direction in which the block finally
        // points.
        object->transform->SetLocalEulerAngles({0.0f, 0.0f, rotationZ});
        engine::GameObject* pot = engine::GameObject::Create("Pot", object->transform);
        Animate(pot, "jumping_block");
        engine::GameObject* point = engine::GameObject::Create("ParticlePoint", object->transform);
        // Half a unit along the block's own up axis, so the point turns with the block.
        point->transform->SetLocalPosition({0.0f, 0.5f, 0.0f});
        auto* block = object->AddComponent<JumpingBlock>();
        block->jumpingPower = POWER;
        block->particlePoint = point->transform;
        return block;
    }

    Coin* MakeCoin(glm::vec3 at) {
        engine::GameObject* object = Trigger("Coin", at);
        Animate(object, "coin");
        return object->AddComponent<Coin>();
    }

    // Puts a body at `at` at rest; its contacts begin with the next physics step. A body left
    // resting far away has fallen asleep, and a sleeping body is moved without contacts.
    static void Place(engine::GameObject* object, glm::vec3 at) {
        object->transform->SetPosition(at);
        auto* body = object->GetComponent<engine::RigidBody2D>();
        // Clears what an earlier throw left behind; at 15 units per second the body would
        // otherwise drift from the spot.
        body->SetVelocity({0.0f, 0.0f});
        body->WakeUp();
    }

    static bool InState(engine::Animator* anim, const char* state) {
        return anim->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    int IdleCopies(std::string_view pool) const {
        // The result of the lookup is used unchecked, so the name must be one that BuildPools
        // registered.
        return static_cast<int>(pools->objectPoolList.find(pool)->second.unusedList.Count());
    }

    // Takes the manager through READY and the first launch to PLAYING, and is called again to
    // start afresh after a game over. A failed ASSERT leaves only this helper; the calling test
    // runs on.
    void StartPlaying() {
        gm->SetState(PlayerState::READY);
        gm->FrogFirstFire();
        ASSERT_EQ(gm->_playerState, PlayerState::PLAYING);
    }

    static inline const glm::vec3 FAR_AWAY{50.0f, 50.0f, 0.0f};

    engine::AnimationModule animation;
    engine::Physics2D physics{engine::Physics2D::Settings{}};
    ObjectPoolManager* pools = nullptr;
    GameManager* gm = nullptr;
    Frog* frog = nullptr;
};

// The throw follows the block as drawn: turned, and mirrored with its pattern.
struct ThrowCase {
    const char* name;
    float rotationZ;
    bool mirroredPattern;
    glm::vec2 direction;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay next to
// ThrowCase. Failures then show the case name instead of raw bytes.
void PrintTo(const ThrowCase& c, std::ostream* out) {
    *out << c.name;
}

class JumpingBlockThrow : public Contacts, public testing::WithParamInterface<ThrowCase> {};

TEST_P(JumpingBlockThrow, ThrowsAlongItsUpAxisFromItsCentreEveryTime) {
    const ThrowCase c = GetParam();
    engine::GameObject* pattern = engine::GameObject::Create("Pattern");
    // A negative x scale mirrors the pattern as drawn while the block's own angle stays the same.
    if (c.mirroredPattern) pattern->transform->SetLocalScale({-1.0f, 1.0f, 1.0f});
    const glm::vec3 centre{2.0f, 3.0f, 0.0f};
    JumpingBlock* block = Block(centre, c.rotationZ, pattern->transform);
    Frames(1);
    engine::GameObject* frogObject = frog->gameObject;
    auto* body = frogObject->GetComponent<engine::RigidBody2D>();

    // Entered from two different sides, thrown from the same point the same way.
    for (const glm::vec3 entry : {glm::vec3(0.3f, -0.2f, 0.0f), glm::vec3(-0.4f, 0.35f, 0.0f)}) {
        SCOPED_TRACE(testing::Message() << "entered at offset " << entry.x << ", " << entry.y);
        Place(frogObject, centre + entry);
        // Counted afresh on each pass, so the check below concerns this throw's burst alone.
        const int idleBursts = IdleCopies(JumpingBlock::JUMP_PARTICLE_NAME);
        Frames(1);
        const glm::vec3 at = frogObject->transform->Position();
        // At throw speed a single 0.02 s step covers 0.3 units, so a match this close means the
        // frog was set to the centre and has not yet moved on from it.
        EXPECT_NEAR(at.x, centre.x, 1e-4f);
        EXPECT_NEAR(at.y, centre.y, 1e-4f);
        EXPECT_EQ(at.z, 0.0f);
        const glm::vec2 velocity = body->Velocity();
        EXPECT_NEAR(glm::length(velocity), POWER / FROG_MASS, 1e-2f);
        // Dividing by the length checks the direction apart from the speed, which has a looser
        // tolerance of its own.
        EXPECT_NEAR(velocity.x / glm::length(velocity), c.direction.x, 1e-3f);
        EXPECT_NEAR(velocity.y / glm::length(velocity), c.direction.y, 1e-3f);

        EXPECT_EQ(frog->currFace, Frog::FrogFace::JUMPING);
        EXPECT_TRUE(InState(block->anim.Get(), "jump"));
        EXPECT_EQ(IdleCopies(JumpingBlock::JUMP_PARTICLE_NAME), idleBursts - 1);
        const std::vector<std::string> heard = Heard();
        EXPECT_NE(std::find(heard.begin(), heard.end(), "play Separated s9"), heard.end())
            << testing::PrintToString(heard);

        Place(frogObject, FAR_AWAY);
        Frames(30);  // the spring settles, the frog has left the trigger
    }
}

// Up for a block turned by angle a is (-sin a, cos a), so 90 degrees gives (-1, 0). Mirroring
// flips the sign of x, so 30 degrees in a mirrored pattern gives (0.5, 0.866). The names become
// part of the test names and must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Contacts, JumpingBlockThrow,
    testing::Values(ThrowCase{"Upright", 0.0f, false, {0.0f, 1.0f}},
                    ThrowCase{"TurnedLeft", 90.0f, false, {-1.0f, 0.0f}},
                    ThrowCase{"TurnedRight", -90.0f, false, {1.0f, 0.0f}},
                    ThrowCase{"TurnedInAMirroredPattern", 90.0f, true, {1.0f, 0.0f}},
                    ThrowCase{"TiltedInAMirroredPattern", 30.0f, true, {0.5f, 0.8660254f}}),
    [](const testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

TEST_F(Contacts, TheBurstAppearsAtTheParticlePoint) {
    JumpingBlock* block = Block({-1.0f, 2.0f, 0.0f}, 90.0f);
    Frames(1);
    Place(frog->gameObject, {-1.0f, 2.0f, 0.0f});
    Frames(1);
    // The burst is the front copy taken from the idle list; find the one now active.
    const ObjectPool& pool = pools->objectPoolList.find(JumpingBlock::JUMP_PARTICLE_NAME)->second;
    engine::GameObject* burst = nullptr;
    // The pool's folder holds idle and used copies alike. Only one throw has happened, so at most
    // one burst should be active.
    for (std::size_t i = 0; i < pool.folder->ChildCount(); ++i)
        if (pool.folder->Child(i)->ActiveSelf()) burst = pool.folder->Child(i);
    ASSERT_NE(burst, nullptr);
    const glm::vec3 expected = block->particlePoint->Position();
    EXPECT_NEAR(glm::distance(burst->transform->Position(), expected), 0.0f, 1e-4f);
    // The block is turned by 90 degrees, so its up points to -x and the point lies at -1 - 0.5 =
    // -1.5.
    EXPECT_NEAR(expected.x, -1.5f, 1e-4f);  // half a unit along the turned block's up
}

TEST_F(Contacts, DeadlyAreaEndsTheRunUnlessTheGoalWasCrossed) {
    const struct {
        const char* name;
        bool isStageClear;
        PlayerState expected;
    } cases[] = {
        {"during play", false, PlayerState::GAMEOVER},
        {"after the goal line", true, PlayerState::PLAYING},
    };
    Trigger("Spikes", {0.0f, 5.0f, 0.0f})->AddComponent<Death>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new run, since the first one ends in a game over.
        StartPlaying();
        // Set by hand, without going to STAGECLEAR, so the state stays PLAYING and the flag is the
        // only difference between the two cases.
        gm->isStageClear = c.isStageClear;
        Place(frog->gameObject, {0.0f, 5.0f, 0.0f});
        Frames(1);
        EXPECT_EQ(gm->_playerState, c.expected);
        EXPECT_EQ(gm->isGameOver, c.expected == PlayerState::GAMEOVER);
        // The frog has to leave the trigger, or the next case would begin inside it with no new
        // contact.
        Place(frog->gameObject, FAR_AWAY);
        Frames(2);
    }
}

TEST_F(Contacts, CoinGivesExactlyOneCoinAndHidesItself) {
    Coin* coin = MakeCoin({0.0f, 4.0f, 0.0f});
    Coin* other = MakeCoin({3.0f, 4.0f, 0.0f});
    Frames(1);
    // Neighbours spin out of step.
    const float speed = coin->anim->GetFloat(Coin::HASH_SPEED);
    EXPECT_GE(speed, Coin::SPEED_MIN);
    EXPECT_LE(speed, Coin::SPEED_MAX);
    // The speeds are drawn at random, but the base fixture seeds the generator with a fixed value,
    // so this comparison gives the same result on every run.
    EXPECT_NE(speed, other->anim->GetFloat(Coin::HASH_SPEED));

    // The frog and a second body tagged as the frog reach it in the same step.
    engine::GameObject* twin = Visitor(std::string(FROG_TAG));
    const int idleBursts = IdleCopies(Coin::EFFECT_GETCOIN);
    Place(frog->gameObject, {0.0f, 4.0f, 0.0f});
    Place(twin, {0.2f, 4.1f, 0.0f});
    Frames(1);
    EXPECT_EQ(gm->currCoin, 1);
    EXPECT_FALSE(coin->gameObject->ActiveSelf());
    // One burst for the two contacts, as with the coin count.
    EXPECT_EQ(IdleCopies(Coin::EFFECT_GETCOIN), idleBursts - 1);

    // Going through its place again finds nothing there.
    Place(frog->gameObject, FAR_AWAY);
    Place(twin, FAR_AWAY);
    Frames(2);
    // A fresh entry by the frog: the hidden coin must neither pay again nor come back.
    Place(frog->gameObject, {0.0f, 4.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(gm->currCoin, 1);
    EXPECT_TRUE(other->gameObject->ActiveSelf());
}

// Every contact piece ignores whatever is not tagged as the frog, and reacts once it is.
TEST_F(Contacts, OnlyTheFrogSetsOffAContactPiece) {
    struct Case {
        const char* name;
        std::function<engine::GameObject*()> build;  // the piece, at the origin
        std::function<bool()> reacted;
    };
    // The build functions fill these pointers and the reacted functions read them later, both by
    // reference, so reacted may only be called after build and while the piece still exists.
    JumpingBlock* block = nullptr;
    engine::Animator* creeperAnim = nullptr;
    Coin* coin = nullptr;
    const Case cases[] = {
        {"jumping block",
         [&] {
             block = Block({0.0f, 0.0f, 0.0f}, 0.0f);
             return block->gameObject;
         },
         [&] { return InState(block->anim.Get(), "jump"); }},
        {"creeper",
         [&] {
             engine::GameObject* object = Trigger("Creeper", {0.0f, 0.0f, 0.0f});
             creeperAnim = Animate(object, "creeper");
             object->AddComponent<Creeper>();
             return object;
         },
         [&] { return InState(creeperAnim, "wave"); }},
        {"deadly area",
         [&] {
             engine::GameObject* object = Trigger("Spikes", {0.0f, 0.0f, 0.0f});
             object->AddComponent<Death>();
             return object;
         },
         [&] { return gm->_playerState == PlayerState::GAMEOVER; }},
        {"coin",
         [&] {
             coin = MakeCoin({0.0f, 0.0f, 0.0f});
             return coin->gameObject;
         },
         [&] { return gm->currCoin == 1 && !coin->gameObject->ActiveSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The deadly area leaves the run in a game over, so each piece gets a new run and a coin
        // count of zero.
        StartPlaying();
        gm->currCoin = 0;
        engine::GameObject* piece = c.build();
        Frames(1);
        // Drops whatever was played up to here, so the silence checked after the visitors concerns
        // only them.
        Heard();
        // "Frog" is the name of the frog's object but not its tag, so a piece that went by the
        // name or by a similar tag would be caught here.
        for (const char* tag : {"Untagged", "MOON", "Frog"}) {
            SCOPED_TRACE(tag);
            engine::GameObject* visitor = Visitor(tag);
            Place(visitor, {0.1f, 0.1f, 0.0f});
            Frames(2);
            EXPECT_FALSE(c.reacted());
            EXPECT_EQ(gm->_playerState, PlayerState::PLAYING);
            EXPECT_EQ(gm->currCoin, 0);
            // Still at rest, so the visitor was neither thrown by the block nor pushed by the
            // trigger.
            EXPECT_EQ(visitor->GetComponent<engine::RigidBody2D>()->Velocity(), glm::vec2(0.0f));
            // Removed at once, because the next visitor is placed on the same spot and the two
            // bodies would push each other apart.
            Runtime().DestroyImmediate(visitor);
        }
        EXPECT_TRUE(Heard().empty());
        // The same spot as the visitors, which proves that they did touch the piece and were
        // ignored because of their tag.
        Place(frog->gameObject, {0.1f, 0.1f, 0.0f});
        Frames(1);
        EXPECT_TRUE(c.reacted()) << "the frog itself sets it off";
        Place(frog->gameObject, FAR_AWAY);
        Frames(2);
        // Every piece is built at the origin, so this one has to go before the next is created, or
        // the frog would set off both.
        Runtime().DestroyImmediate(piece);
    }
}

}  // namespace
