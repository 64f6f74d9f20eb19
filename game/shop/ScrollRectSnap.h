#pragma once
// ScrollRectSnap: the skin carousel. The player drags a strip of 28 cards (card i shows skin i);
// released and slow enough, the strip glides by itself until the nearest card stands in the
// middle, and that card is centred: drawn larger and above its neighbours, its name shown, and
// one button below it to select the skin when owned or to buy it (after a confirmation, at
// double price) when not. The random button buys a random skin not yet owned at the single
// price with an animated spin of the strip. Prices grow with every skin owned.
//
// On desktop the left and right keys and the mouse wheel move one card at a time.
//
// The carousel scroll view (rectFaster) moves the strip under drags; this component switches it
// on and off and reads its velocity. Its own frame work runs in Update, the purchase routines
// after the frame's updates.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "game/data/SkinData.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class SkinInfo;

class ScrollRectSnap final : public engine::Behaviour {
public:
    // ---- The carousel ----
    static constexpr float FORCE_TO_BE_FIXED_OFFSET = 4.0f;
    static constexpr float ACTIVATE_OFFSET_X = 1000.0f;
    static constexpr float LERP_TRIGGER_VELOCITY_SQR = 1250000.0f;
    static constexpr float SCALE_UP_DIST = 250.0f;
    static constexpr float SCALE_UP_MAX = 1.5f;
    static constexpr std::string_view SELECT_TERM = "Skins_selectButton";
    static constexpr std::string_view SKIN_NAME = "Skin_name_";
    static constexpr float SNAP_SPEED_INIT = 15.0f;
    static constexpr std::string_view BG_NAME = "Skin";
    // ---- Purchases ----
    static constexpr int MINIMUM_PRICE = 100;
    static constexpr int PRICE_MULTIPLIER = 50;
    static constexpr int NORMAL_PRICE_MULTIPLIER = 2;
    static constexpr std::string_view MAX_TEXT = "MAX";
    static constexpr float SNAP_SPEED_SLOW = 2.5f;
    // The waits for a lock to break open and for the spin's card to centre end after this many
    // real seconds, so a broken lock animation never leaves the shop locked.
    static constexpr float PURCHASE_WAIT_LIMIT = 3.0f;
    // The spin's progress per real second, and the wait after a random purchase.
    static constexpr float SPIN_SPEED = 0.9f;
    static constexpr float AFTER_PURCHASE_WAIT = 1.0f;
    // Shown when the centred skin costs more than the purse (its {0} is the coins missing).
    static constexpr std::string_view MISSING_TERM = "Skins_missingCoins";

    // ---- Scene data ----
    engine::Ref<engine::ScrollRect> rectFaster;
    engine::Ref<engine::RectTransform> panel;
    std::vector<engine::Ref<engine::RectTransform>> buttons;
    std::vector<engine::Ref<SkinInfo>> skinInfos;
    engine::Ref<engine::Image> skinProgressBar;
    engine::Ref<engine::Text> skinProgressBar_Text;
    engine::Ref<engine::RectTransform> center;
    engine::Ref<engine::GameObject> selectedImg;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> selectLabel;
    engine::Ref<engine::Text> priceLabel;
    engine::Ref<engine::Text> skinName;
    engine::Ref<engine::Button> buyRandomButton;
    engine::Ref<engine::Button> watchAdsButton;
    engine::Ref<engine::Text> confirmPriceLabel;
    engine::Ref<engine::Text> buyRandomPriceLabel;
    engine::Ref<engine::GameObject> blockingPanel;
    engine::Ref<engine::GameObject> eventSystem;
    engine::Ref<engine::Text> missingCoinsLabel;  // optional

    // ---- State ----
    std::vector<float> distance;
    float minDistance = 0.0f;
    bool dragging = false;
    int buttonDistance = 0;
    int minButtonNum = 0;
    int prevMinButtonNum = 0;
    bool isButtonCentered = false;
    bool isButtonOnUI = true;
    float perc = 0.0f;
    float snapSpeed = 10.0f;
    std::shared_ptr<const SkinData> selectedSkin;
    bool isRandomPurchasing = false;
    int price = MINIMUM_PRICE;

    bool Dragging() const { return dragging; }
    int MinButtonNum() const { return minButtonNum; }

    // ---- The carousel's entry points ----
    void ActivateSelectImage();
    // The scroll view on again (the confirmation's No).
    void ActivateRectFaster();
    // Whether the pointer is over interface other than the strip's bare background.
    bool IsPointerOverUIObject();

    // ---- Purchases (ScrollRectSnapPurchase.cpp) ----
    void UpdatePrice();
    // Every card's skin not owned, in card order, into `purchasableIdx`; false (and the random
    // button non-interactable) when there is none.
    bool IsPurchaseAvailable(std::vector<int>& purchasableIdx);
    bool IsPurchaseAvailable();
    void InitiateBuyRandomButton();
    void SetWatchAdsButtonState();
    // The buy button's action for an affordable skin: the confirmation at double price.
    void OpenPurchaseConfirmation();
    // The confirmation's Yes: buys the centred skin at double price.
    void PurchaseBySelect();
    // The random button: buys a random skin not yet owned at the single price.
    void RandomPurchase();
    void PurchaseNewSkin(int finalPrice);
    // The random purchase's pick: a candidate at a uniformly drawn place of the list, from the
    // shared generator; -1 for an empty list.
    static int PickRandomSkin(const std::vector<int>& candidates);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    enum class BuyAction { None, Select, Confirm };

    void ScaleButton();
    void UpdateMinButton();
    void MinButtonChanged();
    void UpdateSkinDescription();
    void UpdateDragState();
    // The pointer test as the drag state needs it: made again whenever the pointer moved, is
    // held, went down or up, or the event system changed; otherwise the last answer stands (a
    // pointer at rest over an unchanged screen is over the same element).
    bool PointerOverUiNow();
    void UpdateKeys();
    void UpdateButtonState();
    void LerpToButton(int destValue);
    void ActivateButtonWhenCentered();
    void SetCenterButtonState();
    void UpdateProgressBar();
    // The centred card's button state again after the purse changed (a reward, a pack).
    void RefreshForCoins();
    void ShowMissingCoins(int missing);
    // The buy button's only action; replaced only when it changes, so an unchanged frame makes
    // nothing new.
    void SetBuyAction(BuyAction action);
    // The card of skin k, or null.
    SkinInfo* Card(int k) const;
    float CanvasScale() const;

    void LockScreen();
    void ReleaseScreen();
    engine::Routine PurchaseBySelectProcess();
    engine::Routine RandomPurchaseProcess();
    // Until the card's lock has broken open, at most PURCHASE_WAIT_LIMIT real seconds.
    engine::Routine WaitForUnlock(engine::Ref<SkinInfo> card);

    BuyAction buyAction_ = BuyAction::None;
    std::vector<engine::RaycastHit> results_;
    int keyTarget_ = -1;      // the card the arrow keys sent the strip to, or -1
    int describedCard_ = -1;  // what the name label shows now, in which language
    int describedLanguage_ = -1;
    int selectLanguage_ = -1;
    int seenCoins_ = -1;
    bool pointerKnown_ = false;
    bool pointerOverUi_ = true;
    glm::vec3 lastPointer_{0.0f};
    const void* lastEvents_ = nullptr;
    std::string scratch_;
};
