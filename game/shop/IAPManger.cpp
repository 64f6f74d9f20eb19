/*
 * Ties store products to the shop's labels and to the purse, with the product name as the key that
 * joins buttons, prices and grants. Start installs the grant handler first, then fills the prices,
 * then listens for the store becoming ready and for language changes, both of which lead back to
 * the same price refresh. A button press goes from index to name to the services facade; the
 * result passed back is ignored, since goods are handed out by the installed handler.
 */
#include "game/shop/IAPManger.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/ExternalFunctions.h"

namespace {

void SetAll(const std::vector<engine::Ref<engine::Text>>& labels, const std::string& price) {
    for (const engine::Ref<engine::Text>& label : labels)
        if (engine::Text* text = label.Get()) text->SetText(price);
}

void AddCoins(int coinCount) {
    if (GameManager* gm = GameManager::Instance()) gm->GetCoin(coinCount);
}

}  // namespace

void IAPManger::Fields(engine::FieldVisitor& f) {
    f.Field("IAPProductPriceTexts_No_Ads", IAPProductPriceTexts_No_Ads);
    f.Field("IAPProductPriceTexts_coin_s", IAPProductPriceTexts_coin_s);
    f.Field("IAPProductPriceTexts_coin_m", IAPProductPriceTexts_coin_m);
    f.Field("IAPProductPriceTexts_coin_l", IAPProductPriceTexts_coin_l);
}

std::string IAPManger::ProductName(int idx) {
    switch (idx) {
        case 0:
            return NO_ADS;
        case 1:
            return COINS_SMALL;
        case 2:
            return COINS_MEDIUM;
        case 3:
            return COINS_LARGE;
        default:
            return "";
    }
}

void IAPManger::Start() {
    GiveProduct();
    UpdateIAPProductPrice();
    // The store may become ready after the shop: its prices then.
    storeReady_ =
        engine::Services::Store().Initialized.Subscribe([this] { UpdateIAPProductPrice(); });
    engine::Localization::AddListener(this);
    // Notes that a removal is owed: the listener is registered as a bare pointer to this object
    // and must be taken out before the object goes.
    listening_ = true;
}

// A runtime torn down whole destroys its components without OnDestroy.
IAPManger::~IAPManger() {
    if (listening_) engine::Localization::RemoveListener(this);
}

void IAPManger::OnDestroy() {
    if (listening_) engine::Localization::RemoveListener(this);
    // Cleared so that the destructor, which runs later, does not remove the listener a second
    // time.
    listening_ = false;
    storeReady_.End();
}

void IAPManger::GiveProduct() {
    Velkra::ExternalFunctions* facade = Velkra::ExternalFunctions::Instance();
    if (!facade) return;
    // The lambda captures nothing and calls a static method, so it depends on no state of this
    // component. It is made once and used again on later calls.
    if (!grant_) grant_ = [](const std::string& product) { Grant(product); };
    facade->productGive = grant_;
}

// Names are matched exactly, and an unknown one grants nothing. Each call for a coin pack adds its
// coins again, while repeating No_Ads only sets the same flag.
void IAPManger::Grant(const std::string& product) {
    if (product == NO_ADS) {
        // The player's consent choices are the package's and stay as they are.
        engine::Services::SetAdsRemoved(true);
        // The shop may be open: its removed mark at once.
        if (GameManager* gm = GameManager::Instance()) gm->UpdateNoAdsButton();
    } else if (product == COINS_SMALL) {
        AddCoins(COINS_SMALL_AMOUNT);
    } else if (product == COINS_MEDIUM) {
        AddCoins(COINS_MEDIUM_AMOUNT);
    } else if (product == COINS_LARGE) {
        AddCoins(COINS_LARGE_AMOUNT);
    }
}

void IAPManger::UpdateIAPProductPrice() {
    for (const engine::StoreProduct& product : engine::Services::Store().Products()) {
        // No_Ads has a single label, set directly; a coin pack may be shown in several places, so
        // SetAll writes its whole list.
        if (product.id == NO_ADS) {
            if (engine::Text* text = IAPProductPriceTexts_No_Ads.Get())
                text->SetText(product.localizedPrice);
        } else if (product.id == COINS_SMALL) {
            SetAll(IAPProductPriceTexts_coin_s, product.localizedPrice);
        } else if (product.id == COINS_MEDIUM) {
            SetAll(IAPProductPriceTexts_coin_m, product.localizedPrice);
        } else if (product.id == COINS_LARGE) {
            SetAll(IAPProductPriceTexts_coin_l, product.localizedPrice);
        }
    }
}

void IAPManger::PurchaseProduct(int idx) {
    if (Velkra::ExternalFunctions* facade = Velkra::ExternalFunctions::Instance())
        facade->Purchase(ProductName(idx), [](Velkra::PurchaseResult) {});
}

void IAPManger::RestorePurchases() {
    if (Velkra::ExternalFunctions* facade = Velkra::ExternalFunctions::Instance())
        facade->Restore([](Velkra::PurchaseResult) {});
}
