// The controller's screens and game over: which root is shown, the game camera's blur as menus
// open and close, the screen messages, the game-over sequence with its revive offer, and the
// revival itself.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/app/StateLog.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenBlur.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BlurTransition.h"
#include "game/core/Fader.h"
#include "game/core/GameManager.h"
#include "game/player/Frog.h"
#include "game/services/ExternalFunctions.h"

namespace {

// Real seconds between death and the game-over screen.
constexpr float GAMEOVER_UI_DELAY = 2.0f;
// Alpha of the continue message once shown.
constexpr float CONTINUE_ALPHA = 0.7f;
// Progress per scaled second of the continue message's fade and of the offer's dimming.
constexpr float CONTINUE_FADE_SPEED = 1.5f;
// At 2.5 per second the dimming takes 0.4 scaled seconds; the continue message's fade at 1.5 takes
// about 0.67.
constexpr float OFFER_DIM_SPEED = 2.5f;
// Alpha the revive offer dims to when its countdown runs out.
constexpr float OFFER_DIM_ALPHA = 0.7f;
// Where a revived frog and the camera go, relative to the slot.
constexpr float REVIVE_FROG_Z = 0.1f;
// Added to the slot's height: a slot at y 12 puts the camera at y 15.
constexpr float REVIVE_CAMERA_ABOVE = 3.0f;
constexpr float REVIVE_CAMERA_Z = -10.0f;

// RAISE and LOWER go through SetGameBlur and its transition, while RESET goes through
// ResetGameBlur. HIDE_MESSAGE leaves the game camera's blur alone and takes down the screen
// message instead.
enum class BlurChange { NONE, RAISE, LOWER, RESET, HIDE_MESSAGE };

bool Is(UIState state, std::initializer_list<UIState> any) {
    for (UIState s : any)
        if (s == state) return true;
    return false;
}

// What the game camera's blur does when `dest` is shown in place of `leaving`.
BlurChange BlurChangeFor(UIState dest, UIState leaving) {
    using U = UIState;
    // Skin and shop can be opened from more than one screen, so the main menu, the game and the
    // stage-clear screen all lower the blur when either closes.
    const bool fromSkinOrShop = Is(leaving, {U::SKIN, U::SHOP});
    switch (dest) {
        case U::MAINMENU:
            if (fromSkinOrShop || leaving == U::OPTION) return BlurChange::LOWER;
            return leaving == U::PAUSE ? BlurChange::RESET : BlurChange::NONE;
        case U::INGAME:
            if (fromSkinOrShop || leaving == U::PAUSE) return BlurChange::LOWER;
            return leaving == U::GAMEOVER ? BlurChange::RESET : BlurChange::NONE;
        case U::STAGECLEAR:
            return fromSkinOrShop || leaving == U::OPTION ? BlurChange::LOWER : BlurChange::NONE;
        case U::SKIN:
            // Coming back from BUYCOINS the blur is still up from the first time SKIN opened, so
            // only the message has to go.
            return leaving == U::BUYCOINS ? BlurChange::HIDE_MESSAGE : BlurChange::RAISE;
        case U::OPTION:
            // Language and credits sit on top of the options: moving between them and OPTION keeps
            // the blur that is already raised.
            return Is(leaving, {U::LANGUAGE, U::CREDIT}) ? BlurChange::NONE : BlurChange::RAISE;
        case U::LANGUAGE:
        case U::CREDIT:
            return leaving == U::OPTION ? BlurChange::NONE : BlurChange::RAISE;
        case U::PAUSE:
        case U::SHOP:
            return BlurChange::RAISE;
        // Game over raises its blur at the end of ShowGameoverUI, after the delay, and BUYCOINS
        // brings its own message overlay, so neither changes the blur here.
        case U::GAMEOVER:
        case U::BUYCOINS:
            break;
    }
    return BlurChange::NONE;
}

// Sets the whole colour, not just the alpha, so any other tint on the graphic is replaced by
// white.
void SetWhite(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->SetColor({1.0f, 1.0f, 1.0f, alpha});
}

// An index past the end gives null, just like a reference whose object is gone, so callers need
// one check for both.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

}  // namespace

void GameManager::ScreensFields(engine::FieldVisitor& f) {
    // The order must follow the UIState values, because ShowUI and ShowGameoverUI compare a root's
    // index with the state's number.
    f.Field("toggleUI", toggleUI);
    f.Field("UICanvas_screenOverlay", UICanvas_screenOverlay);
    f.Field("UICanvas_screenOverlayMessages", UICanvas_screenOverlayMessages);
    // Index 0 is the revive offer and index 1 the continue part; ShowGameoverUI picks them by
    // position.
    f.Field("gameoverUI", gameoverUI);
    f.Field("reviveButton", reviveButton);
    f.Field("continueButton", continueButton);
    f.Field("gameoverImg", gameoverImg);
    // Index 0 belongs to the revive offer and dims with its images; index 1 is the continue
    // message, which fades in by itself.
    f.Field("gameoverTexts", gameoverTexts);
    f.Field("stageText_gameover", stageText_gameover);
    f.Field("fader", fader);
}

// ---- Screens ----------------------------------------------------------------------------------

void GameManager::ShowUI(int idx) {
    ShowUI(static_cast<UIState>(idx));
}

// Switches the roots, does the extra work some screens need, then changes the blur by comparing
// the new screen with the one being left. Does nothing in level edit mode.
void GameManager::ShowUI(UIState destState) {
    if (IsLevelEditMode()) return;
    engine::StateLog::Emit("ui", UIStateName(destState));

    if (destState == UIState::GAMEOVER) {
        // The roots switch two seconds later, from the routine.
        StartRoutine(ShowGameoverUI());
        // Recorded at once although the roots switch later, so BackAction already treats the game
        // as over during the delay.
        currUIState = destState;
        return;
    }

    // One pass both shows the wanted root and hides the others, so no screen has to be closed by
    // hand first.
    for (std::size_t i = 0; i < toggleUI.size(); ++i) {
        if (engine::GameObject* root = toggleUI[i].Get())
            root->SetActive(static_cast<int>(i) == static_cast<int>(destState));
    }

    if (destState == UIState::INGAME) {
        if (engine::Button* button = pauseButton.Get()) button->SetInteractable(true);
    } else if (destState == UIState::BUYCOINS) {
        // Message 1 goes up here and comes down through HIDE_MESSAGE when SKIN is shown again.
        ShowScreenMessage(1);
    } else if (destState == UIState::PAUSE || destState == UIState::SHOP) {
        UpdateNoAdsButton();
    }

    // Needs the old currUIState, so the assignment below must stay after this switch.
    switch (BlurChangeFor(destState, currUIState)) {
        case BlurChange::RAISE:
            SetGameBlur(true);
            break;
        case BlurChange::LOWER:
            SetGameBlur(false);
            break;
        case BlurChange::RESET:
            ResetGameBlur();
            break;
        case BlurChange::HIDE_MESSAGE:
            HideScreenMessage();
            break;
        case BlurChange::NONE:
            break;
    }
    currUIState = destState;
}

// Raises or lowers the game camera's blur, through its BlurTransition when it has one and by
// setting the end values directly otherwise.
void GameManager::SetGameBlur(bool isBlurIncreasing) {
    engine::ScreenBlur* effect = blur.Get();
    if (!effect) return;
    // An earlier lowering or reset may have left the effect disabled, so it is switched on before
    // either path uses it.
    effect->SetEnabled(true);
    if (BlurTransition* transition = effect->gameObject->GetComponent<BlurTransition>()) {
        transition->SetBlur(isBlurIncreasing, true);
        return;
    }
    // Without its transition the blur still ends where the transition would take it.
    effect->iterations = isBlurIncreasing ? BlurTransition::MAX_ITERATIONS : 0;
    effect->blurSpread = isBlurIncreasing ? 1.0f : 0.0f;
    effect->dimColor = {0.0f, 0.0f, 0.0f, isBlurIncreasing ? BlurTransition::MAX_DIM_ALPHA : 0.0f};
    // At zero strength the effect has nothing to draw, so it is switched off.
    if (!isBlurIncreasing) effect->SetEnabled(false);
}

// Used where the blur should not go through SetGameBlur's lowering, such as from PAUSE to the main
// menu or from GAMEOVER back into the game.
void GameManager::ResetGameBlur() {
    engine::ScreenBlur* effect = blur.Get();
    if (!effect) return;
    if (BlurTransition* transition = effect->gameObject->GetComponent<BlurTransition>()) {
        transition->ResetBlur();
        return;
    }
    effect->iterations = 0;
    effect->blurSpread = 0.0f;
    effect->SetEnabled(false);
}

// Closes a menu by asking the player state which screen lies beneath it: DEFAULT means the main
// menu, READY the game, STAGECLEAR the clear screen. In other states nothing happens.
void GameManager::CancelUI() {
    switch (_playerState) {
        case PlayerState::DEFAULT:
            ShowUI(UIState::MAINMENU);
            break;
        case PlayerState::READY:
            ShowUI(UIState::INGAME);
            // A menu opened over a waiting game may have stopped time, so the pause flag and the
            // time scale are restored together.
            isPaused = false;
            SetTimeScale(ORIGIN_SCALE_FACTOR);
            break;
        case PlayerState::STAGECLEAR:
            ShowUI(UIState::STAGECLEAR);
            break;
        default:
            break;
    }
}

// Keeps isPaused and the time scale in step; changing one without the other would leave a game
// that runs while marked paused, or the reverse.
void GameManager::SetAdditionalUIState(bool isOn) {
    isPaused = isOn;
    SetTimeScale(isOn ? ZERO_SCALE_FACTOR : ORIGIN_SCALE_FACTOR);
}

void GameManager::ShowScreenMessage(int idx) {
    if (engine::ScreenBlur* effect = UIcamBlur.Get()) effect->SetEnabled(true);
    if (engine::GameObject* overlay = UICanvas_screenOverlay.Get()) overlay->SetActive(true);
    if (idx < 0 || static_cast<std::size_t>(idx) >= UICanvas_screenOverlayMessages.size()) {
        engine::LogError("GameManager %s: no screen message %d", gameObject->Path().c_str(), idx);
        return;
    }
    if (engine::GameObject* message = UICanvas_screenOverlayMessages[idx].Get())
        message->SetActive(true);
}

// Hides the whole list instead of remembering which message is up, so it is also fine to call when
// none is shown.
void GameManager::HideScreenMessage() {
    if (engine::ScreenBlur* effect = UIcamBlur.Get()) effect->SetEnabled(false);
    for (const engine::Ref<engine::GameObject>& message : UICanvas_screenOverlayMessages) {
        if (engine::GameObject* m = message.Get()) m->SetActive(false);
    }
    if (engine::GameObject* overlay = UICanvas_screenOverlay.Get()) overlay->SetActive(false);
}

void GameManager::PlayButtonSound(bool isClose) {
    if (isClose) {
        PlaySound(SoundType::BUTTON_CLOSE);
        return;
    }
    // The + 1 brings BUTTON_1 itself into the draw; the two sounds must stay next to each other in
    // SoundType.
    const int pick = engine::Random::Range(static_cast<int>(SoundType::BUTTON_0),
                                           static_cast<int>(SoundType::BUTTON_1) + 1);
    PlaySound(static_cast<SoundType>(pick));
}

// ---- Leaving the game and the back key ---------------------------------------------------------

void GameManager::PauseOnLeave() {
    // Only a waiting or running game is paused; in a menu, a stage clear or a game over, leaving
    // changes no state.
    if (_playerState != PlayerState::READY && _playerState != PlayerState::PLAYING) return;
    SetStateByIdx(static_cast<int>(PlayerState::PAUSING));
}

void GameManager::BackAction() {
    // Nothing beneath a fade can be pressed, and neither can its back key; nor while the
    // interface takes no input at all (a skin purchase animates).
    if (const Fader* f = fader.Get(); f && f->isPlaying) return;
    // With no current event system, input is switched off, and the back key has to obey that like
    // the buttons do.
    if (!engine::EventSystem::Current()) return;
    using U = UIState;
    switch (currUIState) {
        case U::INGAME:
            if (_playerState != PlayerState::READY && _playerState != PlayerState::PLAYING) return;
            // The back key stands in for the pause button, so it does nothing while that button
            // can't be pressed.
            if (const engine::Button* pause = pauseButton.Get(); pause && !pause->IsInteractable())
                return;
            PlayButtonSound(false);
            SetStateByIdx(static_cast<int>(PlayerState::PAUSING));
            return;
        case U::PAUSE:
            PlayButtonSound(true);
            DelayedResume();
            return;
        case U::SKIN:
        case U::SHOP:
        case U::OPTION:
            PlayButtonSound(true);
            CancelUI();
            return;
        case U::BUYCOINS:
            PlayButtonSound(true);
            // The coin message was opened from the skin screen, so going back shows SKIN rather
            // than calling CancelUI, which would close both.
            ShowUI(U::SKIN);
            return;
        case U::LANGUAGE:
        case U::CREDIT:
            PlayButtonSound(true);
            ShowUI(U::OPTION);
            return;
        case U::MAINMENU:
        case U::GAMEOVER:
        case U::STAGECLEAR:
            return;  // these screens have no way back, only their own buttons
    }
}

// ---- Game over -------------------------------------------------------------------------------

void GameManager::FillGameOverUI() {
    // Bar 0 is the in-game one that ShowProgressBar fills; bar 1 is its copy on the game-over
    // screen.
    if (engine::Image* bar = At(progressBar, 1)) bar->SetFillAmount(stageProgress);
    if (engine::Text* text = progressText.Get()) {
        // stageProgress comes from a division, and std::lround has no defined result for infinity
        // or NaN, so those show as 0%. A progress of 0.456 shows as 46%.
        const float percent = std::isfinite(stageProgress) ? stageProgress * 100.0f : 0.0f;
        text->SetText(std::to_string(std::lround(percent)) + "%");
    }
    if (engine::Text* text = stageText_gameover.Get()) {
        // The next multiple of ten at or above the stage: 12 of 20, 10 of 10.
        const std::int64_t tens = currStage > 0 ? (std::int64_t{currStage} + 9) / 10 * 10 : 0;
        text->SetText(std::to_string(currStage) + "/" + std::to_string(tens));
    }
}

bool GameManager::IsRevivalAdReady() {
    Velkra::ExternalFunctions* services = Velkra::ExternalFunctions::Instance();
    // The checks run left to right and stop at the first failure, so the network is only asked
    // about once an ad is loaded.
    return services && engine::Services::Ads().IsRewardedReady() && services->CheckNetworkState();
}

// Waits out the delay, switches the roots as ShowUI would have, then chooses between a plain
// continue screen and one with the revive offer. The blur comes last, over the finished screen.
engine::Routine GameManager::ShowGameoverUI() {
    // Disabled first so that no press can count before one of the branches below enables it again.
    if (engine::Button* button = continueButton.Get()) button->SetEnabled(false);

    float waited = 0.0f;
    while (waited < GAMEOVER_UI_DELAY) {
        co_await engine::NextFrame{};
        // Unscaled time keeps the wait at two real seconds even when the time scale is changed or
        // zero.
        waited += engine::Time::unscaledDeltaTime;
    }

    const int shown = static_cast<int>(UIState::GAMEOVER);
    for (std::size_t i = 0; i < toggleUI.size(); ++i) {
        if (engine::GameObject* root = toggleUI[i].Get())
            root->SetActive(static_cast<int>(i) == shown);
    }

    engine::GameObject* offer = At(gameoverUI, 0);
    engine::GameObject* continuePart = At(gameoverUI, 1);
    // A run that ended at or below the threshold gets no offer, so the continue message appears at
    // full strength and its button works at once.
    if (stageProgress <= REVIVE_AVAILABLE_VALUE) {
        if (offer) offer->SetActive(false);
        if (continuePart) continuePart->SetActive(true);
        if (engine::Text* message = At(gameoverTexts, 1)) message->SetAlpha(CONTINUE_ALPHA);
        if (engine::Button* button = continueButton.Get()) button->SetEnabled(true);
    } else {
        // Without a ready ad the offer stays hidden, but the continue message still arrives late
        // through its routine.
        if (offer) offer->SetActive(IsRevivalAdReady());
        if (continuePart) continuePart->SetActive(true);
        StartRoutine(ShowContinueMessage());
    }

    SetGameBlur(true);
}

// Holds the message back for WS_CONTINUE, fades it in, and enables the button only when the fade
// is done. The fade runs on scaled time, so it stands still while the time scale is zero.
engine::Routine GameManager::ShowContinueMessage() {
    co_await WS_CONTINUE;
    float progress = 0.0f;
    while (progress < 1.0f) {
        // Clamped so the last step lands exactly on 1: with 0.1 second frames progress grows by
        // 0.15 and the seventh step stops at 1 instead of 1.05.
        progress = std::min(progress + engine::Time::deltaTime * CONTINUE_FADE_SPEED, 1.0f);
        // Looked up again on each pass, because the text may be destroyed while the routine waits
        // for the next frame.
        if (engine::Text* message = At(gameoverTexts, 1))
            message->SetAlpha(CONTINUE_ALPHA * SmootherStep(progress));
        if (progress < 1.0f) co_await engine::NextFrame{};
    }
    if (engine::Text* message = At(gameoverTexts, 1)) message->SetAlpha(CONTINUE_ALPHA);
    if (engine::Button* button = continueButton.Get()) button->SetEnabled(true);
}

void GameManager::SetGameoverUITransparent() {
    StartRoutine(GameoverUIProcess());
}

engine::Routine GameManager::GameoverUIProcess() {
    float progress = 0.0f;
    while (true) {
        progress = std::min(progress + engine::Time::deltaTime * OFFER_DIM_SPEED, 1.0f);
        // Runs from 1 down to OFFER_DIM_ALPHA: at the end it is 1 + (0.7 - 1) * 1 = 0.7.
        const float alpha = 1.0f + (OFFER_DIM_ALPHA - 1.0f) * SmootherStep(progress);
        for (const engine::Ref<engine::Image>& image : gameoverImg)
            SetWhite(image.Get(), alpha);
        SetWhite(At(gameoverTexts, 0), alpha);
        // Checked after the colours are set, so the final alpha is applied before the routine
        // ends.
        if (progress >= 1.0f) break;
        co_await engine::NextFrame{};
    }
}

// Undoes what GameoverUIProcess and ShowContinueMessage left behind, so the next game over starts
// with a bright offer, an invisible message and a disabled button.
void GameManager::GameOverUIInitialize() {
    for (const engine::Ref<engine::Image>& image : gameoverImg)
        SetWhite(image.Get(), 1.0f);
    SetWhite(At(gameoverTexts, 0), 1.0f);
    SetWhite(At(gameoverTexts, 1), 0.0f);
    if (engine::Button* button = continueButton.Get()) button->SetEnabled(false);
}

// ---- Revival ---------------------------------------------------------------------------------

void GameManager::WatchRewardAdAndRevive() {
    Velkra::ExternalFunctions* services = Velkra::ExternalFunctions::Instance();
    if (!services) {
        engine::LogInfo("GameManager: no services in the scene; no revival advertisement");
        return;
    }
    // The result can arrive after this object is gone, so the callback holds a Ref and checks it
    // instead of keeping a raw this.
    const engine::Ref<GameManager> self = this;
    services->ShowVideo([self](Velkra::RewardAdResult result) {
        GameManager* manager = self.Get();
        if (!manager) return;
        if (result == Velkra::RewardAdResult::Complete) {
            manager->RestartFromDeathPoint();
        } else if (engine::Button* button = manager->reviveButton.Get()) {
            // Fresh for another try.
            button->SetInteractable(false);
            button->SetInteractable(true);
        }
    });
}

// Returns the index of the slot closest in height to the frog, or -1 for an empty list. On a tie
// the earlier slot wins, because only a strictly smaller distance replaces the best.
int GameManager::NearestRevivalSlot(const std::vector<float>& slotYs, std::size_t builtPatterns,
                                    float frogY) {
    int nearest = -1;
    float best = 0.0f;
    for (std::size_t i = 0; i < slotYs.size(); ++i) {
        const float distance = std::fabs(slotYs[i] - frogY);
        if (nearest < 0 || distance < best) {
            nearest = static_cast<int>(i);
            best = distance;
        }
    }
    // The goal's slot holds no pattern to come back to.
    if (nearest > 0 && static_cast<std::size_t>(nearest) == builtPatterns) --nearest;
    return nearest;
}

// Puts the frog and the camera at the nearest pattern slot and goes on in the PLAYING state,
// through the fader if there is one.
void GameManager::RestartFromDeathPoint() {
    isRestartFromDeathPoint = true;
    // Ends the game-over routines, which could otherwise still change the screen after the
    // revival. It stops the progress routine too, so that one is started again right after.
    StopAllRoutines();
    StartRoutine(ShowProgressBar());

    std::vector<float> slotYs;
    slotYs.reserve(patternLayout.size());
    for (const engine::Ref<engine::Transform>& slot : patternLayout) {
        const engine::Transform* t = slot.Get();
        // A lost slot still takes its place in the order, out of reach of any frog.
        slotYs.push_back(t ? t->Position().y : std::numeric_limits<float>::infinity());
    }
    Frog* f = Piece(frog, "frog");
    const float frogY = f ? f->transform->Position().y : 0.0f;
    const int slot = NearestRevivalSlot(slotYs, patterns_Instant.size(), frogY);
    // Slot 0 can be chosen with an infinite height when every slot is lost, so the height is
    // checked before anything moves there.
    if (slot >= 0 && std::isfinite(slotYs[slot])) {
        const float y = slotYs[slot];
        if (f) f->transform->SetPosition({0.0f, y, REVIVE_FROG_Z});
        if (engine::Camera* camera = engine::Camera::Main())
            camera->transform->SetPosition({0.0f, y + REVIVE_CAMERA_ABOVE, REVIVE_CAMERA_Z});
    } else {
        engine::LogError("GameManager %s: no pattern slot to revive the frog at; it stays put",
                         gameObject->Path().c_str());
    }

    if (Fader* f = fader.Get()) {
        f->FadeOutAndIn(static_cast<int>(PlayerState::PLAYING));
    } else {
        // Without a fader the revival still has to happen.
        SetStateByIdx(static_cast<int>(PlayerState::PLAYING));
    }
    isReady = true;
}
