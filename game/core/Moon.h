#pragma once
// Moon: the lobby's centrepiece and the end of every stage. It grows into view, swallows the
// frog, shows the stage-cleared texts with the continue button, and dwindles away while the next
// stage is prepared. Its clips drive the sequence by calling the handlers below by name.

#include <array>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Hash.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"

namespace engine {
class Animator;
class Button;
class CircleCollider2D;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class Moon final : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> tr;  // this object's transform when not set
    engine::Ref<engine::Animator> startingObjAnim;
    engine::Ref<engine::Transform> moonPoint;
    engine::Ref<engine::GameObject> moonParticle;
    engine::Ref<engine::GameObject> toggleUI;
    engine::Ref<engine::Text> clearedStageText;
    engine::Ref<engine::GameObject> additionalUI;
    engine::Ref<engine::GameObject> ringLight;
    engine::Ref<engine::CircleCollider2D> coll;  // found at creation
    engine::Ref<engine::GameObject> tutorial;
    std::vector<engine::Ref<engine::Text>> texts;
    engine::Ref<engine::Button> continueButton;

    static inline const glm::vec3 initPos{0.0f, 17.108f, 0.0f};
    static constexpr std::string_view FROG_TAG = ::FROG_TAG;
    static inline const glm::vec3 VECTOR3_ZERO{0.0f};
    static constexpr engine::Seconds WS{0.02f};
    static constexpr int HASH_MOON_LOBBY_IDLE = engine::HashName(MOON_TRIGGERS[0]);
    static constexpr int HASH_GROW = engine::HashName(MOON_TRIGGERS[1]);
    static constexpr int HASH_FROGFALL = engine::HashName(MOON_TRIGGERS[2]);
    static constexpr int HASH_DWINDLE = engine::HashName(MOON_TRIGGERS[3]);
    static constexpr int HASH_DROP = engine::HashName(MOON_TRIGGERS[4]);
    static constexpr int HASH_EGGIDLE = engine::HashName(MOON_TRIGGERS[5]);
    static constexpr int HASH_EGGEXPLOSION = engine::HashName(MOON_TRIGGERS[6]);
    static constexpr int HASH_TRANSITION_FROM_UP_TO_DOWN =
        engine::HashName(STARTING_POINT_TRIGGERS[2]);
    static constexpr int TUTORIAL_STAGE_MAX = 10;

    void PlayAnim(MoonAnimation state);
    void PlayAnimByIdx(int idx);
    void PlayStartingPointAnimation();
    void HideStageClearTexts();
    void PlayDropSound();
    void ShowStartingUI();
    void CallGC();
    void ResetPlayerState();
    void SetParentOfMoon();
    void ResetParentOfMoon();
    void RingLight();
    void SetReady();
    void ToggleCollider();
    void CompleteEndingScene();
    void ReadyForEndingScene();
    void StartInterstitialAd();

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    engine::Transform* Tr() const;
    void PlaySound(SoundType type);
    engine::Routine CheckPlayerState();
    engine::Routine ShowStageClearTexts();
    engine::Routine WatchAdsAndContinue();
    engine::RoutineHandle watchingAd_;
    engine::Routine ActivatedUntilPlaying(engine::Ref<engine::GameObject> object);
};
