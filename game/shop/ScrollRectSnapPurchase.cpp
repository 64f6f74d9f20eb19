// The carousel's purchases: prices, the random and watch-advertisement buttons, the purchase
// confirmation, and the two purchase routines with the screen locked while they animate.

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/BlurTransition.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/shop/ScrollRectSnap.h"
#include "game/shop/SkinInfo.h"

// Derives both prices from the number of skins owned: with 5 owned the single price is 100 + 50 *
// 4 = 300 and the buy button shows 600. Once the inventory holds as many skins as there are cards,
// the random label reads MAX and `price` keeps its last value.
void ScrollRectSnap::UpdatePrice() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const std::size_t owned = gm->CurrSkinData().size();
    if (owned >= buttons.size()) {
        if (engine::Text* label = buyRandomPriceLabel.Get()) label->SetText(MAX_TEXT);
        return;
    }
    // An empty inventory counts as one skin, so 0 and 1 owned both give 100 and the price never
    // drops below MINIMUM_PRICE.
    const int n = static_cast<int>(std::max<std::size_t>(owned, 1));
    price = MINIMUM_PRICE + PRICE_MULTIPLIER * (n - 1);
    if (engine::Text* label = buyRandomPriceLabel.Get()) label->SetText(std::to_string(price));
    if (engine::Text* label = priceLabel.Get())
        label->SetText(std::to_string(price * NORMAL_PRICE_MULTIPLIER));
}

// Passes a throwaway list, but the side effect remains: with nothing left to buy, the random
// button is turned off here too.
bool ScrollRectSnap::IsPurchaseAvailable() {
    std::vector<int> purchasable;
    return IsPurchaseAvailable(purchasable);
}

// Appends without clearing, so the caller must pass an empty list: leftover entries would make the
// answer true. Ownership is read from each card's isPurchased flag, not from the inventory, so the
// cards must have been coloured first. Cards without a skin are skipped.
bool ScrollRectSnap::IsPurchaseAvailable(std::vector<int>& purchasableIdx) {
    for (const engine::Ref<SkinInfo>& ref : skinInfos) {
        const SkinInfo* card = ref.Get();
        if (card && card->skin && !card->isPurchased) purchasableIdx.push_back(card->skin->skinIdx);
    }
    if (!purchasableIdx.empty()) return true;
    if (engine::Button* button = buyRandomButton.Get()) button->SetInteractable(false);
    return false;
}

// Looks at the purse only, so `price` must be current. It can turn the button on again after
// IsPurchaseAvailable turned it off; whichever runs last decides.
void ScrollRectSnap::InitiateBuyRandomButton() {
    const GameManager* gm = GameManager::Instance();
    if (engine::Button* button = buyRandomButton.Get())
        button->SetInteractable(gm && gm->CurrCoin() >= price);
}

void ScrollRectSnap::SetWatchAdsButtonState() {
    engine::Button* button = watchAdsButton.Get();
    if (!button) return;
    const bool ready = GameManager::IsRevivalAdReady();
    if (button->gameObject->ActiveSelf() != ready) button->gameObject->SetActive(ready);
}

// The strip stops following drags while the question is open. ActivateRectFaster turns the scroll
// view on again after a No, ReleaseScreen after a Yes has run its course.
void ScrollRectSnap::OpenPurchaseConfirmation() {
    if (engine::Text* label = confirmPriceLabel.Get())
        label->SetText(std::to_string(price * NORMAL_PRICE_MULTIPLIER));
    if (GameManager* gm = GameManager::Instance()) gm->ShowScreenMessage(0);
    if (engine::ScrollRect* view = rectFaster.Get()) view->SetEnabled(false);
}

void ScrollRectSnap::PurchaseBySelect() {
    // One purchase at a time: a second Yes during the first is no second purchase.
    if (isRandomPurchasing) return;
    StartRoutine(PurchaseBySelectProcess());
}

// isRandomPurchasing is set by LockScreen for both kinds of purchase, so neither can start while
// the other is running.
void ScrollRectSnap::RandomPurchase() {
    const GameManager* gm = GameManager::Instance();
    if (isRandomPurchasing || !gm || gm->CurrCoin() < price) return;
    StartRoutine(RandomPurchaseProcess());
}

// The step of both routines that spends coins. It tests ownership and purse again because frames
// pass between the click and this call; a refused purchase changes nothing. A purse exactly equal
// to finalPrice is enough.
void ScrollRectSnap::PurchaseNewSkin(int finalPrice) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !selectedSkin || gm->IsInInventory(*selectedSkin) || gm->CurrCoin() < finalPrice)
        return;
    if (SoundManager* sound = SoundManager::Instance()) {
        if (std::shared_ptr<engine::AudioClip> clip = gm->SoundEffect(SoundType::PURCHASE))
            sound->Play(clip, 0.0f);
    }
    // UpdateSkinColor looks the skin up in the inventory and UpdatePrice counts the inventory, so
    // both have to come after this call.
    gm->GetNewSkin(selectedSkin, finalPrice);
    if (SkinInfo* card = Card(selectedSkin->skinIdx)) card->UpdateSkinColor();
    UpdateProgressBar();
    UpdatePrice();
    seenCoins_ = gm->CurrCoin();

    // The centred card turns from one for sale into one that can be selected: mark and price go,
    // the select label comes.
    if (engine::GameObject* mark = selectedImg.Get()) mark->SetActive(false);
    if (engine::Button* button = buyButton.Get()) button->gameObject->SetActive(true);
    if (engine::Text* label = selectLabel.Get()) {
        label->gameObject->SetActive(true);
        label->SetText(engine::Localization::Translate(SELECT_TERM));
    }
    if (engine::Text* label = priceLabel.Get()) label->gameObject->SetActive(false);
    dragging = false;
    if (engine::Button* button = buyButton.Get()) button->SetInteractable(true);
    SetBuyAction(BuyAction::Select);
}

int ScrollRectSnap::PickRandomSkin(const std::vector<int>& candidates) {
    if (candidates.empty()) return -1;
    // The upper bound is the list's size and counts as exclusive: three candidates give place 0, 1
    // or 2. The result is the skin index stored there, so place 1 of {4, 9, 12} returns 9.
    const int at = engine::Random::Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(at)];
}

// ---- The screen locked while a purchase animates -----------------------------------------------

void ScrollRectSnap::LockScreen() {
    // Both purchase routines start with this lock, so each way out of them has to undo it, or the
    // shop stays without input.
    if (engine::Button* button = buyRandomButton.Get()) button->SetEnabled(false);
    isRandomPurchasing = true;
    if (engine::GameObject* events = eventSystem.Get()) events->SetActive(false);
    if (engine::GameObject* blocker = blockingPanel.Get()) blocker->SetActive(true);
    if (engine::ScrollRect* view = rectFaster.Get()) view->SetEnabled(false);
}

void ScrollRectSnap::ReleaseScreen() {
    // Only the random purchase slows the snap, but resetting it here covers both routines.
    snapSpeed = SNAP_SPEED_INIT;
    if (engine::GameObject* events = eventSystem.Get()) events->SetActive(true);
    if (engine::Button* button = buyRandomButton.Get()) button->SetEnabled(true);
    if (engine::GameObject* blocker = blockingPanel.Get()) blocker->SetActive(false);
    if (engine::ScrollRect* view = rectFaster.Get()) view->SetEnabled(true);
    isRandomPurchasing = false;
}

engine::Routine ScrollRectSnap::WaitForUnlock(engine::Ref<SkinInfo> card) {
    float waited = 0.0f;
    while (true) {
        // The card is looked up again after each frame, so one destroyed during the wait ends it.
        // IsUnlockComplete is asked before the time limit, so a lock that opens on the last frame
        // still counts as opened.
        SkinInfo* info = card.Get();
        if (!info || info->IsUnlockComplete()) co_return;
        if (waited >= PURCHASE_WAIT_LIMIT) {
            // The lock never finished breaking open: it goes, and the purchase goes on.
            engine::LogError("ScrollRectSnap: the lock of %s did not open within %g s",
                             info->gameObject->Path().c_str(), PURCHASE_WAIT_LIMIT);
            if (engine::Animator* lock = info->lockAnim.Get()) lock->gameObject->SetActive(false);
            co_return;
        }
        co_await engine::NextFrame{};
        // Unscaled time keeps the limit running even when the game's time scale is zero.
        waited += engine::Time::unscaledDeltaTime;
    }
}

engine::Routine ScrollRectSnap::PurchaseBySelectProcess() {
    LockScreen();
    const engine::Ref<engine::GameObject> blocker = blockingPanel;
    // The lambda holds its own copy of the reference, and a missing panel ends the wait at once
    // instead of holding the routine forever.
    co_await engine::Until{[blocker] {
        const engine::GameObject* panel = blocker.Get();
        return !panel || panel->ActiveSelf();
    }};
    co_await engine::NextFrame{};

    if (selectedSkin) {
        if (SkinInfo* card = Card(selectedSkin->skinIdx)) {
            card->Unlock();
            // The coins are spent only after this wait, which ends when the lock is open, the card
            // is gone or the time limit is reached.
            co_await StartRoutine(WaitForUnlock(card));
        }
    }
    // The price is worked out before the call and passed by value, so the rise inside
    // PurchaseNewSkin affects the next purchase only: with 2 skins owned this one costs 300, the
    // next 400.
    PurchaseNewSkin(price * NORMAL_PRICE_MULTIPLIER);

    if (engine::Button* button = buyButton.Get()) button->gameObject->SetActive(true);
    if (engine::Text* label = selectLabel.Get())
        label->SetText(engine::Localization::Translate(SELECT_TERM));
    SetBuyAction(BuyAction::Select);
    if (engine::Button* button = buyButton.Get()) button->SetInteractable(true);
    ReleaseScreen();
}

engine::Routine ScrollRectSnap::RandomPurchaseProcess() {
    LockScreen();
    snapSpeed = SNAP_SPEED_SLOW;
    const engine::Ref<engine::GameObject> blocker = blockingPanel;
    co_await engine::Until{[blocker] {
        const engine::GameObject* panel = blocker.Get();
        return !panel || panel->ActiveSelf();
    }};
    co_await engine::NextFrame{};

    std::vector<int> candidates;
    if (!IsPurchaseAvailable(candidates)) {
        if (engine::Text* label = buyRandomPriceLabel.Get()) label->SetText(MAX_TEXT);
        // The random button stays off: nothing is left to buy.
        isRandomPurchasing = false;
        // Undoes the lock by hand because ReleaseScreen would also enable the random button.
        snapSpeed = SNAP_SPEED_INIT;
        if (engine::GameObject* events = eventSystem.Get()) events->SetActive(true);
        if (engine::GameObject* panel = blockingPanel.Get()) panel->SetActive(false);
        if (engine::ScrollRect* view = rectFaster.Get()) view->SetEnabled(true);
        co_return;
    }

    const int picked = PickRandomSkin(candidates);
    // The picked skin index doubles as a card index, which holds because card i shows skin i.
    minButtonNum = picked;
    engine::RectTransform* strip = panel.Get();
    const float x0 = strip ? strip->transform->LocalPosition().x : 0.0f;
    // Card k is centred with the strip k spacings to the left: at a spacing of 300, skin 4 gives
    // x1 = -1200.
    const float x1 = -static_cast<float>(buttonDistance) * static_cast<float>(picked);
    float p = 0.0f;
    while (p < 1.0f) {
        // At 0.9 per second the spin takes about 1.1 s. The last step can carry p past 1, say from
        // 0.98 to 1.025; the clamp below keeps the strip from overshooting x1.
        p += SPIN_SPEED * engine::Time::unscaledDeltaTime;
        const float s = std::clamp(SmootherStep(p), 0.0f, 1.0f);
        if (engine::RectTransform* moving = panel.Get())
            moving->transform->SetLocalPosition({x0 + (x1 - x0) * s, 0.0f, 0.0f});
        co_await engine::NextFrame{};
    }

    SetCenterButtonState();
    float waited = 0.0f;
    // Nothing in this loop changes these values; it gives frames away until the carousel's own
    // updates have settled. PurchaseNewSkin buys selectedSkin, not `picked`, so both must agree
    // before any coins are spent.
    while (!(selectedSkin && selectedSkin->skinIdx == picked && isButtonCentered)) {
        if (waited >= PURCHASE_WAIT_LIMIT) {
            engine::LogError("ScrollRectSnap: skin %d never settled in the middle; no purchase",
                             picked);
            // Giving up here costs the player nothing, since the purchase has not been made yet.
            ReleaseScreen();
            co_return;
        }
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime;
    }

    if (SkinInfo* card = Card(selectedSkin->skinIdx)) {
        card->Unlock();
        co_await StartRoutine(WaitForUnlock(card));
    }
    PurchaseNewSkin(price);
    ActivateButtonWhenCentered();

    float timer = 0.0f;
    // The screen stays locked for this last second, so the new skin can be seen before input
    // returns.
    while (timer < AFTER_PURCHASE_WAIT) {
        co_await engine::NextFrame{};
        timer += engine::Time::unscaledDeltaTime;
    }
    ReleaseScreen();
}
