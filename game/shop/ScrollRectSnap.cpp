// The carousel's frame: card scaling, the nearest card, its description, the drag state and the
// snapping glide; and what it does when the skin screen opens and closes.

#include "game/shop/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/shop/SkinInfo.h"

namespace {

const glm::vec3 VECTOR3_ONE{1.0f};
const glm::vec2 VECTOR2_ZERO{0.0f};

// Switches the whole object that carries the part. An object already in the wanted state is left
// alone, so the calls made every frame do not activate it over and over.
template <class T>
void SetActive(const engine::Ref<T>& ref, bool on) {
    if (T* part = ref.Get()) {
        engine::GameObject* object = part->gameObject;
        if (object->ActiveSelf() != on) object->SetActive(on);
    }
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* object = ref.Get(); object && object->ActiveSelf() != on)
        object->SetActive(on);
}

void SetInteractable(const engine::Ref<engine::Button>& ref, bool on) {
    if (engine::Button* button = ref.Get()) button->SetInteractable(on);
}

}  // namespace

void ScrollRectSnap::Fields(engine::FieldVisitor& f) {
    f.Field("rectFaster", rectFaster);
    f.Field("panel", panel);
    f.Field("buttons", buttons);
    f.Field("skinInfos", skinInfos);
    f.Field("skinProgressBar", skinProgressBar);
    f.Field("skinProgressBar_Text", skinProgressBar_Text);
    f.Field("center", center);
    f.Field("selectedImg", selectedImg);
    f.Field("buyButton", buyButton);
    f.Field("selectLabel", selectLabel);
    f.Field("priceLabel", priceLabel);
    f.Field("skinName", skinName);
    f.Field("buyRandomButton", buyRandomButton);
    f.Field("watchAdsButton", watchAdsButton);
    f.Field("confirmPriceLabel", confirmPriceLabel);
    f.Field("buyRandomPriceLabel", buyRandomPriceLabel);
    f.Field("blockingPanel", blockingPanel);
    f.Field("eventSystem", eventSystem);
    // Optional because ShowMissingCoins simply returns without the label.
    f.Optional("missingCoinsLabel", missingCoinsLabel);
}

// ---- Lifecycle ------------------------------------------------------------------------------

void ScrollRectSnap::Awake() {
    // Runs parallel to `buttons`, one distance per card; Update does nothing while the two sizes
    // differ.
    distance.assign(buttons.size(), 0.0f);
    if (buttons.size() >= 2 && buttons[0].Get() && buttons[1].Get()) {
        // The gap between the first two cards stands for the spacing of the whole strip, which
        // must therefore be even. Card k rests at strip x = -buttonDistance * k: with cards at 0
        // and 300 the spacing is 300 and card 2 rests at -600. A fraction is cut off.
        buttonDistance = static_cast<int>(std::fabs(buttons[1].Get()->AnchoredPosition().x -
                                                    buttons[0].Get()->AnchoredPosition().x));
    } else {
        engine::LogError("ScrollRectSnap %s: needs two cards to measure their spacing",
                         gameObject->Path().c_str());
    }
    if (buttons.size() != skinInfos.size())
        engine::LogError("ScrollRectSnap %s: %zu cards but %zu skin infos",
                         gameObject->Path().c_str(), buttons.size(), skinInfos.size());
    snapSpeed = SNAP_SPEED_INIT;
    results_.reserve(8);
}

void ScrollRectSnap::Start() {
    IsPurchaseAvailable();
    UpdatePrice();
}

// Puts the strip straight onto the worn skin's card, without a glide, then fills the labels and
// buttons for the current purse.
void ScrollRectSnap::OnEnable() {
    const GameManager* gm = GameManager::Instance();
    const int worn = gm ? gm->SkinIdx() : 0;
    minButtonNum = worn;
    if (engine::RectTransform* strip = panel.Get())
        strip->SetAnchoredPosition(
            {-static_cast<float>(buttonDistance) * worn, strip->AnchoredPosition().y});
    UpdateProgressBar();
    UpdatePrice();
    InitiateBuyRandomButton();
    SetWatchAdsButtonState();
    // The buttons above were just set for this balance, so RefreshForCoins reacts only to later
    // changes.
    seenCoins_ = gm ? gm->CurrCoin() : 0;
    // No card has index -1, so the next UpdateSkinDescription writes the name afresh.
    describedCard_ = -1;
    keyTarget_ = -1;
    pointerKnown_ = false;
}

void ScrollRectSnap::OnDisable() {
    // A purchase cut short must not leave the interface without input.
    if (isRandomPurchasing) ReleaseScreen();
    minButtonNum = prevMinButtonNum = 0;
    minDistance = perc = 0.0f;
    dragging = isButtonCentered = false;
    isButtonOnUI = true;
    selectedSkin.reset();
    // The buy button stays off until a card settles after the next opening and
    // ActivateButtonWhenCentered turns it on.
    SetInteractable(buyButton, false);
    if (engine::RectTransform* strip = panel.Get()) strip->SetAnchoredPosition(VECTOR2_ZERO);
    snapSpeed = SNAP_SPEED_INIT;
    StopAllRoutines();
}

void ScrollRectSnap::Update() {
    // The order below matters: ScaleButton measures the distances, UpdateMinButton picks the
    // nearest card from them, and the next two steps react to that pick. Drag and key input must
    // be known before UpdateButtonState decides whether to glide.
    if (distance.size() != buttons.size()) return;
    ScaleButton();
    UpdateMinButton();
    MinButtonChanged();
    UpdateSkinDescription();
    UpdateDragState();
    UpdateKeys();
    UpdateButtonState();
    RefreshForCoins();
}

// ---- The frame --------------------------------------------------------------------------------

float ScrollRectSnap::CanvasScale() const {
    // Distances are canvas units, so the carousel looks the same on every screen.
    const engine::RectTransform* mark = center.Get();
    const float scale = mark ? mark->transform->LossyScale().x : 1.0f;
    // Used as a divisor in ScaleButton, so zero, negative, infinite or NaN scales become 1.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

SkinInfo* ScrollRectSnap::Card(int k) const {
    if (k < 0 || static_cast<std::size_t>(k) >= skinInfos.size()) return nullptr;
    return skinInfos[static_cast<std::size_t>(k)].Get();
}

void ScrollRectSnap::ScaleButton() {
    const engine::RectTransform* mark = center.Get();
    if (!mark) return;
    const float middle = mark->transform->Position().x;
    const float scale = CanvasScale();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::RectTransform* card = buttons[i].Get();
        if (!card) {
            // A missing card gets the largest distance, so it loses to each card that is present.
            distance[i] = std::numeric_limits<float>::max();
            continue;
        }
        // World distance turned into canvas units: a gap of 300 at a canvas scale of 2 counts as
        // 150.
        distance[i] = std::fabs(middle - card->transform->Position().x) / scale;
        engine::GameObject* object = card->gameObject;
        // Cards this far out are switched off but still measured every frame, which is how they
        // come back when the strip brings them near.
        if (distance[i] > ACTIVATE_OFFSET_X) {
            if (object->ActiveSelf()) object->SetActive(false);
            continue;
        }
        if (!object->ActiveSelf()) object->SetActive(true);
        glm::vec3 size = VECTOR3_ONE;
        if (distance[i] <= SCALE_UP_DIST) {
            perc = distance[i] / SCALE_UP_DIST;
            // Linear from SCALE_UP_MAX at the centre down to 1 at SCALE_UP_DIST. With a maximum of
            // 1.5, a card halfway out has perc 0.5 and size 1.25.
            size = VECTOR3_ONE * (SCALE_UP_MAX + (1.0f - SCALE_UP_MAX) * perc);
        } else if (SkinInfo* info = Card(static_cast<int>(i))) {
            // Lowered only once outside the growing range; SetCenterButtonState raises a card when
            // it settles.
            info->SetLayerOnTopOrDown(false);
        }
        if (card->transform->LocalScale() != size) card->transform->SetLocalScale(size);
    }
}

void ScrollRectSnap::UpdateMinButton() {
    if (distance.empty()) return;
    // A copy of one of the list's own values, which is why the exact float comparison below finds
    // it. With distances 150 and 150, card 1 wins over card 0.
    minDistance = *std::min_element(distance.begin(), distance.end());
    // Ties go to the higher index.
    for (std::size_t i = 0; i < distance.size(); ++i)
        if (distance[i] == minDistance) minButtonNum = static_cast<int>(i);
}

void ScrollRectSnap::MinButtonChanged() {
    if (minButtonNum == prevMinButtonNum) return;
    prevMinButtonNum = minButtonNum;
    // The old choice belonged to the previous card. It stays empty while the strip moves and is
    // set again when a card settles.
    selectedSkin.reset();
    GameManager* gm = GameManager::Instance();
    SoundManager* sound = SoundManager::Instance();
    if (!gm || !sound) return;
    if (std::shared_ptr<engine::AudioClip> clip = gm->SoundEffect(SoundType::SKIN_SCROLL))
        sound->Play(clip, 0.0f);
}

// Picks one of three looks for the nearest card: owned but not worn offers the select button, worn
// shows the mark, not owned shows the price. It runs every frame, so texts are translated only
// when the card or the language has changed.
void ScrollRectSnap::UpdateSkinDescription() {
    const SkinInfo* card = Card(minButtonNum);
    const GameManager* gm = GameManager::Instance();
    if (!card || !card->skin || !gm) return;
    const int language = engine::Localization::CurrentLanguageIndex();
    if (engine::Text* name = skinName.Get();
        name && (describedCard_ != minButtonNum || describedLanguage_ != language)) {
        describedCard_ = minButtonNum;
        describedLanguage_ = language;
        // The translation key is SKIN_NAME followed by the skin's index, so skin 4 ends in "4".
        // The member string is reused to keep its buffer between calls.
        scratch_.assign(SKIN_NAME);
        scratch_ += std::to_string(card->skin->skinIdx);
        name->SetText(engine::Localization::Translate(scratch_));
    }
    const bool owned = gm->IsInInventory(*card->skin);
    // A skin index is compared with a card index here, and OnEnable and the select handler mix
    // them the same way: cards must stand in skin index order.
    if (owned && gm->SkinIdx() != minButtonNum) {
        SetActive(selectedImg, false);
        SetActive(buyButton, true);
        SetActive(selectLabel, true);
        if (engine::Text* label = selectLabel.Get(); label && selectLanguage_ != language) {
            selectLanguage_ = language;
            label->SetText(engine::Localization::Translate(SELECT_TERM));
        }
        SetActive(priceLabel, false);
        SetBuyAction(BuyAction::Select);
    } else if (owned) {
        SetActive(buyButton, false);
        SetActive(selectedImg, true);
    } else {
        // No buy action is chosen here, because it depends on the purse;
        // ActivateButtonWhenCentered decides it once the card settles.
        SetActive(selectedImg, false);
        SetActive(buyButton, true);
        SetActive(selectLabel, false);
        SetActive(priceLabel, true);
    }
    // The missing coins are shown only for an unowned card at rest, so the text goes as soon as
    // the strip is moved.
    if (owned || !isButtonCentered) ShowMissingCoins(0);
}

// False only when the background is the sole hit at a depth below 2, or when there is no event
// system. The background alone at depth 1 gives false; a button above it makes two hits and gives
// true. No hit at all also gives true.
bool ScrollRectSnap::IsPointerOverUIObject() {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return false;
    const glm::vec3 pointer = engine::Input::MousePosition();
    events->RaycastAll({pointer.x, pointer.y}, results_);
    if (results_.size() != 1) return true;
    if (results_.front().Name() == BG_NAME) return results_.front().depth >= 2;
    return true;
}

// Repeats the raycast only when the pointer moved, a mouse button is involved or the event system
// changed; otherwise the last answer stands. OnEnable clears pointerKnown_, so the first frame
// after opening casts anew.
bool ScrollRectSnap::PointerOverUiNow() {
    const engine::EventSystem* events = engine::EventSystem::Current();
    const glm::vec3 pointer = engine::Input::MousePosition();
    const bool still = pointerKnown_ && events == lastEvents_ && pointer == lastPointer_ &&
                       !engine::Input::GetMouseButton() && !engine::Input::GetMouseButtonDown() &&
                       !engine::Input::GetMouseButtonUp();
    if (still) return pointerOverUi_;
    pointerOverUi_ = IsPointerOverUIObject();
    pointerKnown_ = true;
    lastEvents_ = events;
    lastPointer_ = pointer;
    return pointerOverUi_;
}

// Scrolling is enabled over the free background and disabled over other interface parts, except
// during a drag: one that passes over a button keeps scrolling.
void ScrollRectSnap::UpdateDragState() {
    engine::ScrollRect* view = rectFaster.Get();
    if (!PointerOverUiNow()) {
        if (view && !view->Enabled()) view->SetEnabled(true);
        isButtonOnUI = false;
    } else if (!dragging) {
        if (view && view->Enabled()) view->SetEnabled(false);
        isButtonOnUI = true;
    }
    if (isRandomPurchasing || engine::Input::TouchCount() > 1) return;
    if (engine::Input::GetMouseButtonDown()) {
        isButtonCentered = false;
        dragging = true;
        // A press takes over from the keys, so the glide to a card chosen by key is given up.
        keyTarget_ = -1;
        // A press on the interface may be on the buy button itself, which must then stay
        // clickable.
        if (!isButtonOnUI) SetInteractable(buyButton, false);
    } else if (engine::Input::GetMouseButtonUp()) {
        dragging = false;
    }
}

void ScrollRectSnap::UpdateKeys() {
    if (isRandomPurchasing || dragging) return;
    // A screen message over the carousel has the keys.
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->UICanvas_screenOverlay.Get() && gm->UICanvas_screenOverlay.Get()->ActiveSelf())
        return;
    // Later tests win: Right over Left, and the wheel over both keys.
    int step = 0;
    if (engine::Input::GetKeyDown(engine::Key::Left)) step = -1;
    if (engine::Input::GetKeyDown(engine::Key::Right)) step = 1;
    // The wheel turned towards the user moves on to the next card, as a page scrolls down.
    const float wheel = engine::Input::MouseScrollDelta();
    if (wheel < 0.0f) step = 1;
    if (wheel > 0.0f) step = -1;
    if (step == 0) return;
    // Steps count from the card already aimed at, so quick presses add up: at card 2, two presses
    // of Right during the glide aim at 3 and then 4. A keyTarget_ of -1 means no such aim.
    const int from = keyTarget_ >= 0 ? keyTarget_ : minButtonNum;
    const int to = std::clamp(from + step, 0, static_cast<int>(buttons.size()) - 1);
    if (to == from) return;
    keyTarget_ = to;
    // Marked as not settled, so that LerpToButton does its arrival work again and the buy button
    // is set for the new card.
    isButtonCentered = false;
    SetInteractable(buyButton, false);
}

void ScrollRectSnap::UpdateButtonState() {
    if (dragging) return;
    const engine::ScrollRect* view = rectFaster.Get();
    const glm::vec2 velocity = view ? view->Velocity() : glm::vec2(0.0f);
    // A fling runs on until it is slow enough; only then does the glide take the strip. Squares
    // are compared, so no root is needed.
    if (velocity.x * velocity.x + velocity.y * velocity.y >= LERP_TRIGGER_VELOCITY_SQR) return;
    // A key target goes before the nearest card; otherwise the glide would pull back to the card
    // it is just leaving.
    const int target = keyTarget_ >= 0 ? keyTarget_ : minButtonNum;
    LerpToButton(-buttonDistance * target);
}

void ScrollRectSnap::LerpToButton(int destValue) {
    engine::RectTransform* strip = panel.Get();
    if (!strip) return;
    const glm::vec2 at = strip->AnchoredPosition();
    // Each frame covers a share of the remaining way: from 0 towards -300, with 0.02 s and a
    // snapSpeed of 10, t is 0.2 and the strip moves to -60. The limit of 1 prevents overshooting
    // on a long frame, and unscaled time keeps the glide independent of the game's time scale.
    const float t = std::clamp(engine::Time::unscaledDeltaTime * snapSpeed, 0.0f, 1.0f);
    float d = at.x + (static_cast<float>(destValue) - at.x) * t;
    // Covering shares of the rest would only creep up on the goal, so the last bit is jumped.
    // isButtonCentered makes the arrival work run once, not on every frame at rest.
    if (std::fabs(static_cast<float>(destValue) - d) < FORCE_TO_BE_FIXED_OFFSET) {
        if (!isButtonCentered) {
            ActivateButtonWhenCentered();
            // Settled: what is left of a fling would only nudge it off again.
            if (engine::ScrollRect* view = rectFaster.Get()) view->StopMovement();
            keyTarget_ = -1;
        }
        d = static_cast<float>(destValue);
    }
    if (d != at.x) strip->SetAnchoredPosition({d, at.y});
}

void ScrollRectSnap::SetCenterButtonState() {
    isButtonCentered = true;
    // Brought level with the nearest card so that MinButtonChanged does not see a change next
    // frame and drop the skin chosen below.
    prevMinButtonNum = minButtonNum;
    SkinInfo* card = Card(minButtonNum);
    selectedSkin = card ? card->skin : nullptr;
    if (card) card->SetLayerOnTopOrDown(true);
}

// Sets the buttons for the settled card and the current purse. RefreshForCoins calls it again when
// the balance changes at rest, so it must bear repeating.
void ScrollRectSnap::ActivateButtonWhenCentered() {
    SetCenterButtonState();
    const GameManager* gm = GameManager::Instance();
    if (!selectedSkin || !gm) return;
    const int coins = gm->CurrCoin();
    if (gm->IsInInventory(*selectedSkin)) {
        SetInteractable(buyButton, true);
        SetBuyAction(BuyAction::Select);
        if (coins >= price) SetInteractable(buyRandomButton, true);
        ShowMissingCoins(0);
        return;
    }
    // Choosing a skin costs a multiple of the random price. With a price of 100, a multiplier of 3
    // and 250 coins, the random button is on, the buy button is off and 50 coins are missing.
    const int chosenPrice = price * NORMAL_PRICE_MULTIPLIER;
    if (coins < chosenPrice) {
        SetInteractable(buyButton, false);
        SetInteractable(buyRandomButton, coins >= price);
        ShowMissingCoins(chosenPrice - coins);
    } else {
        SetBuyAction(BuyAction::Confirm);
        SetInteractable(buyButton, true);
        SetInteractable(buyRandomButton, true);
        ShowMissingCoins(0);
    }
}

void ScrollRectSnap::ShowMissingCoins(int missing) {
    engine::Text* label = missingCoinsLabel.Get();
    if (!label) return;
    SetActive(missingCoinsLabel, missing > 0);
    if (missing <= 0) return;
    std::string text = engine::Localization::Translate(MISSING_TERM);
    // Translations may place the number themselves: "{0} more coins" with 50 becomes "50 more
    // coins". Without the placeholder the number goes in front.
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos)
        text.replace(at, 3, std::to_string(missing));
    else
        text = std::to_string(missing) + " " + text;
    label->SetText(text);
}

void ScrollRectSnap::RefreshForCoins() {
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->CurrCoin() == seenCoins_) return;
    // Noted before the purchase test below, so a change made during a random purchase counts as
    // seen and is not handled again afterwards.
    seenCoins_ = gm->CurrCoin();
    if (isRandomPurchasing) return;  // the purchase sets the buttons itself
    // Coins came in (a rewarded advertisement, a pack) or went out: the buttons follow.
    InitiateBuyRandomButton();
    if (isButtonCentered) ActivateButtonWhenCentered();
    SetWatchAdsButtonState();
}

void ScrollRectSnap::SetBuyAction(BuyAction action) {
    engine::Button* button = buyButton.Get();
    // buyAction_ mirrors the handler now on the button, so the call made every frame by
    // UpdateSkinDescription does not install it again. Handlers changed elsewhere would leave it
    // out of step.
    if (!button || action == buyAction_) return;
    buyAction_ = action;
    // The handlers outlive this call, so they hold a Ref and check it at the click instead of
    // keeping a bare `this`.
    const engine::Ref<ScrollRectSnap> self = this;
    if (action == BuyAction::Select) {
        // minButtonNum is read when the button is clicked.
        button->OnClick().Replace([self] {
            ScrollRectSnap* snap = self.Get();
            GameManager* gm = GameManager::Instance();
            if (!snap || !gm) return;
            gm->PlayButtonSound(false);
            // The callback swaps the button for the selected mark at once, without waiting for the
            // next frame's description.
            gm->SelectSkin(snap->minButtonNum, [self] {
                if (ScrollRectSnap* s = self.Get()) s->ActivateSelectImage();
            });
        });
    } else if (action == BuyAction::Confirm) {
        button->OnClick().Replace([self] {
            if (GameManager* gm = GameManager::Instance()) gm->PlayButtonSound(false);
            if (ScrollRectSnap* snap = self.Get()) snap->OpenPurchaseConfirmation();
        });
    } else {
        button->OnClick().RemoveAll();
    }
}

void ScrollRectSnap::ActivateSelectImage() {
    SetActive(buyButton, false);
    SetActive(selectedImg, true);
}

void ScrollRectSnap::ActivateRectFaster() {
    if (engine::ScrollRect* view = rectFaster.Get()) view->SetEnabled(true);
}

void ScrollRectSnap::UpdateProgressBar() {
    const GameManager* gm = GameManager::Instance();
    if (gm) {
        // Three owned skins on twelve cards fill the bar to 0.25 and read "3/12"; without cards
        // the bar is empty instead of dividing by zero.
        const std::size_t owned = gm->CurrSkinData().size();
        const std::size_t cards = buttons.size();
        if (engine::Image* bar = skinProgressBar.Get())
            bar->SetFillAmount(cards ? static_cast<float>(owned) / static_cast<float>(cards)
                                     : 0.0f);
        if (engine::Text* text = skinProgressBar_Text.Get())
            text->SetText(std::to_string(owned) + "/" + std::to_string(cards));
    }
    // The controller's own counters are refreshed too; they count against SKIN_MAX_COUNT, not
    // against the number of cards.
    if (GameManager* manager = GameManager::Instance()) manager->UpdateSkinCount();
}
