/*
 * Runs the moon's part of a stage's end as a chain of animation events and routines. The frog
 * entering the trigger fires the fall animation; clip events then reach the handlers registered in
 * Awake, and CompleteEndingScene fades the texts in and unlocks the continue button. Pressing it
 * waits for the ad to end and fires the dwindle. Several steps depend on the game manager's READY
 * state, which a clip event can set through ResetPlayerState.
 */
#include "game/core/Moon.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/player/Frog.h"
#include "game/services/ExternalFunctions.h"

namespace {

// PlayAnim indexes this table with the numeric value of MoonAnimation, so the entries must keep
// the enum's order. Index 3, for example, fires HASH_DWINDLE.
constexpr std::array<int, 7> MOON_HASHES = {
    Moon::HASH_MOON_LOBBY_IDLE, Moon::HASH_GROW, Moon::HASH_FROGFALL,
    Moon::HASH_DWINDLE,         Moon::HASH_DROP, Moon::HASH_EGGIDLE,
    Moon::HASH_EGGEXPLOSION};

// A missing game manager counts as not ready. CheckPlayerState then goes on waiting, while
// ActivatedUntilPlaying stops waiting and hides its object.
bool InReady() {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->_playerState == PlayerState::READY;
}

}  // namespace

void Moon::Awake() {
    // The collider is not among the scene fields, so it is looked up on the moon's own object
    // unless something has set it already.
    if (!coll.Get()) coll = gameObject->GetComponent<engine::CircleCollider2D>();
    // Continue means nothing before a stage is cleared and its texts are up.
    if (engine::Button* button = continueButton.Get()) button->SetInteractable(false);
    engine::Animator* animator = anim.Get();
    if (!animator) {
        engine::LogError("Moon %s: field anim is not an animator; the ending cannot play",
                         gameObject->Path().c_str());
        return;
    }
    // A clip refers to the string, not to the method. Renaming a method alone is harmless, but
    // changing its string here cuts off the clips that call it.
    animator->AddEventHandler("PlayAnimByIdx", this, &Moon::PlayAnimByIdx);
    animator->AddEventHandler("PlayStartingPointAnimation", this,
                              &Moon::PlayStartingPointAnimation);
    animator->AddEventHandler("HideStageClearTexts", this, &Moon::HideStageClearTexts);
    animator->AddEventHandler("PlayDropSound", this, &Moon::PlayDropSound);
    animator->AddEventHandler("ShowStartingUI", this, &Moon::ShowStartingUI);
    animator->AddEventHandler("CallGC", this, &Moon::CallGC);
    animator->AddEventHandler("ResetPlayerState", this, &Moon::ResetPlayerState);
    animator->AddEventHandler("SetParentOfMoon", this, &Moon::SetParentOfMoon);
    animator->AddEventHandler("ResetParentOfMoon", this, &Moon::ResetParentOfMoon);
    animator->AddEventHandler("RingLight", this, &Moon::RingLight);
    animator->AddEventHandler("SetReady", this, &Moon::SetReady);
    animator->AddEventHandler("ToggleCollider", this, &Moon::ToggleCollider);
    animator->AddEventHandler("CompleteEndingScene", this, &Moon::CompleteEndingScene);
    animator->AddEventHandler("ReadyForEndingScene", this, &Moon::ReadyForEndingScene);
    animator->AddEventHandler("StartInterstitialAd", this, &Moon::StartInterstitialAd);
}

engine::Transform* Moon::Tr() const {
    if (engine::Transform* own = tr.Get()) return own;
    return transform;
}

void Moon::PlayAnim(MoonAnimation state) {
    const int idx = static_cast<int>(state);
    // The index can come straight from a clip through PlayAnimByIdx, so a value outside the table,
    // such as -1 or 7, is ignored instead of read out of bounds.
    if (idx < 0 || idx >= static_cast<int>(MOON_HASHES.size())) return;
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger(MOON_HASHES[idx]);
}

void Moon::PlayAnimByIdx(int idx) {
    PlayAnim(static_cast<MoonAnimation>(idx));
}

void Moon::PlayStartingPointAnimation() {
    HideStageClearTexts();
    if (engine::Animator* platform = startingObjAnim.Get())
        platform->SetTrigger(HASH_TRANSITION_FROM_UP_TO_DOWN);
}

void Moon::HideStageClearTexts() {
    // Alpha 0 leaves the text objects active, so the next fade only has to raise alpha again. The
    // button is locked too, which keeps an unseen continue from being pressed.
    for (const engine::Ref<engine::Text>& ref : texts) {
        if (engine::Text* text = ref.Get()) text->SetAlpha(0.0f);
    }
    if (engine::GameObject* ui = toggleUI.Get()) ui->SetActive(false);
    if (engine::Button* button = continueButton.Get()) button->SetInteractable(false);
}

void Moon::PlaySound(SoundType type) {
    GameManager* gm = GameManager::Instance();
    SoundManager* sound = SoundManager::Instance();
    if (!gm || !sound) return;
    // The 0 does not mean silence: SoundManager takes it as a request to play at the source's own
    // volume.
    sound->Play(gm->SoundEffect(type), 0.0f);
}

void Moon::PlayDropSound() {
    PlaySound(SoundType::MOON_DROP);
}

void Moon::ShowStartingUI() {
    const GameManager* gm = GameManager::Instance();
    engine::GameObject* hint = tutorial.Get();
    // The ActiveSelf tests keep a repeated clip event from starting a second routine for an object
    // already on show. The hint still appears at stage 10 and no longer at stage 11.
    if (hint && !hint->ActiveSelf() && gm && gm->currStage <= TUTORIAL_STAGE_MAX)
        StartRoutine(ActivatedUntilPlaying(hint));
    engine::GameObject* extra = additionalUI.Get();
    if (extra && !extra->ActiveSelf()) StartRoutine(ActivatedUntilPlaying(extra));
}

// Objects are freed the moment they are destroyed, so there is nothing left to collect here;
// the clip's call stays harmless.
void Moon::CallGC() {}

void Moon::ResetPlayerState() {
    if (GameManager* gm = GameManager::Instance())
        gm->SetStateByIdx(static_cast<int>(PlayerState::READY));
}

void Moon::SetParentOfMoon() {
    engine::Transform* point = moonPoint.Get();
    if (!point) {
        engine::LogError("Moon %s: field moonPoint is not a transform; the moon stays put",
                         gameObject->Path().c_str());
    } else {
        // Parent first, then zero the local position: the zero is an offset from moonPoint, so
        // this order puts the moon exactly on it. The ring is switched off below even when the
        // point is missing.
        Tr()->SetParent(point);
        Tr()->SetLocalPosition(VECTOR3_ZERO);
    }
    if (engine::GameObject* ring = ringLight.Get(); ring && ring->ActiveSelf())
        ring->SetActive(false);
}

void Moon::ResetParentOfMoon() {
    // Detached first, so that initPos counts as a position in the scene and not as an offset from
    // moonPoint.
    Tr()->SetParent(nullptr);
    Tr()->SetLocalPosition(initPos);
}

void Moon::RingLight() {
    if (engine::GameObject* ring = ringLight.Get(); ring && !ring->ActiveSelf())
        ring->SetActive(true);
}

void Moon::SetReady() {
    // The isReady test lets the event arrive more than once without running the manager's SetReady
    // again.
    if (GameManager* gm = GameManager::Instance(); gm && !gm->isReady) gm->SetReady();
}

void Moon::ToggleCollider() {
    // This flips the current state, so the events have to come in pairs: an odd number of calls
    // leaves the collider the other way round.
    if (engine::CircleCollider2D* collider = coll.Get()) collider->SetEnabled(!collider->Enabled());
}

// Lowers the flag that ReadyForEndingScene raised, then fills in the number before the fade
// begins. With currStage at 8 the text reads 7.
void Moon::CompleteEndingScene() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->SetEndingSceneReady(false);
    // The stage number moved on when the stage was cleared.
    if (engine::Text* text = clearedStageText.Get())
        text->SetText(std::to_string(gm->currStage - 1));
    StartRoutine(ShowStageClearTexts());
}

void Moon::ReadyForEndingScene() {
    if (GameManager* gm = GameManager::Instance()) gm->SetEndingSceneReady(true);
}

void Moon::StartInterstitialAd() {
    // One press carries the ending on; a second while the first waits would play the dwindle
    // again and stall the ending.
    if (watchingAd_.IsRunning()) return;
    if (engine::Button* button = continueButton.Get()) button->SetInteractable(false);
    watchingAd_ = StartRoutine(WatchAdsAndContinue());
}

void Moon::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(FROG_TAG)) return;
    // The bound passed is one past FROG_FALL_1, which relies on Range leaving its upper bound out;
    // both fall sounds can then be drawn.
    const int fall = engine::Random::Range(static_cast<int>(SoundType::FROG_FALL_0),
                                           static_cast<int>(SoundType::FROG_FALL_1) + 1);
    PlaySound(static_cast<SoundType>(fall));
    if (Frog* frog = other.gameObject->GetComponent<Frog>()) frog->StopClearProcess();
    if (engine::GameObject* particle = moonParticle.Get()) particle->SetActive(true);
    PlayAnim(MoonAnimation::FROG_FALL);
    StartRoutine(CheckPlayerState());
}

// Polls every 0.02 seconds until the state is READY, then switches off the particle that the
// frog's fall switched on.
engine::Routine Moon::CheckPlayerState() {
    while (!InReady())
        co_await WS;
    if (engine::GameObject* particle = moonParticle.Get(); particle && particle->ActiveSelf())
        particle->SetActive(false);
}

engine::Routine Moon::ShowStageClearTexts() {
    if (engine::GameObject* ui = toggleUI.Get()) ui->SetActive(true);
    float progress = 0.0f;
    // Raises alpha by the frame time, so the fade lasts about one second. With frames of 0.25 s
    // the loop draws 0, 0.25, 0.5 and 0.75, then ends as progress reaches 1; the pass after it
    // draws the full 1. The button unlocks only then, so the ending cannot be continued during the
    // fade.
    while (progress < 1.0f) {
        for (const engine::Ref<engine::Text>& ref : texts) {
            if (engine::Text* text = ref.Get()) text->SetAlpha(progress);
        }
        co_await engine::NextFrame{};
        progress = std::min(progress + engine::Time::deltaTime, 1.0f);
    }
    for (const engine::Ref<engine::Text>& ref : texts) {
        if (engine::Text* text = ref.Get()) text->SetAlpha(1.0f);
    }
    if (engine::Button* button = continueButton.Get()) button->SetInteractable(true);
}

engine::Routine Moon::WatchAdsAndContinue() {
    if (Velkra::ExternalFunctions* ads = Velkra::ExternalFunctions::Instance())
        ads->ShowInterstitial();
    // Looked up again each frame: the facade may go with its scene while the ending waits.
    co_await engine::Until{[] {
        const Velkra::ExternalFunctions* ads = Velkra::ExternalFunctions::Instance();
        return !ads || ads->CheckEndOfAd();
    }};
    // Without an ads facade the wait has nothing to hold it, so the ending still goes on to the
    // dwindle.
    PlayAnim(MoonAnimation::DWINDLE);
}

// Takes a Ref and resolves it again after the wait, because the object may be destroyed in the
// meantime. Any state other than READY ends the wait, not just PLAYING.
engine::Routine Moon::ActivatedUntilPlaying(engine::Ref<engine::GameObject> object) {
    if (engine::GameObject* target = object.Get()) target->SetActive(true);
    co_await engine::Until{[] { return !InReady(); }};
    if (engine::GameObject* target = object.Get()) target->SetActive(false);
}

void Moon::Fields(engine::FieldVisitor& fields) {
    fields.Field("anim", anim);
    fields.Optional("tr", tr);
    fields.Field("startingObjAnim", startingObjAnim);
    fields.Field("moonPoint", moonPoint);
    fields.Field("moonParticle", moonParticle);
    fields.Field("toggleUI", toggleUI);
    fields.Field("clearedStageText", clearedStageText);
    fields.Field("additionalUI", additionalUI);
    fields.Field("ringLight", ringLight);
    fields.Field("tutorial", tutorial);
    fields.Field("texts", texts);
    fields.Field("continueButton", continueButton);
}
