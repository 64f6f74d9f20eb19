#pragma once
// IAPManger: the game's side of the store. It shows each product's price on its labels as the
// store writes it, starts a purchase when a product button is pressed, and grants what a product
// gives whenever the store reports it bought (through the services facade's productGive), also
// when this run did not ask for it: a purchase delivered again after a crash, or a restore.
//
// The labels are filled when it is first active, again once the store is ready (the store may
// not be at first), and whenever the language changes. It must sit on an object that is active
// from the start, so that its grants are in place before the store reports anything.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/i18n/Localization.h"
#include "engine/services/ServiceEvent.h"

namespace engine {
class FieldVisitor;
class Text;
}  // namespace engine

class IAPManger final : public engine::Behaviour, public engine::LanguageListener {
public:
    // The products by index, as the product buttons pass them.
    static constexpr const char* NO_ADS = "No_Ads";
    static constexpr const char* COINS_SMALL = "Coins_small";
    static constexpr const char* COINS_MEDIUM = "Coins_medium";
    static constexpr const char* COINS_LARGE = "Coins_large";
    static constexpr int COINS_SMALL_AMOUNT = 1000;
    static constexpr int COINS_MEDIUM_AMOUNT = 3000;
    static constexpr int COINS_LARGE_AMOUNT = 10000;

    // ---- Fields (scene data) ----
    engine::Ref<engine::Text> IAPProductPriceTexts_No_Ads;
    std::vector<engine::Ref<engine::Text>> IAPProductPriceTexts_coin_s;
    std::vector<engine::Ref<engine::Text>> IAPProductPriceTexts_coin_m;
    std::vector<engine::Ref<engine::Text>> IAPProductPriceTexts_coin_l;

    // The product name of button index `idx` (0 "No_Ads" to 3 "Coins_large"); "" for any other.
    static std::string ProductName(int idx);

    // Installs the granting handler as the facade's productGive, replacing any other.
    void GiveProduct();
    // Every price label from the store's catalogue; labels of products the store has no data
    // for (not ready yet) stay as they are.
    void UpdateIAPProductPrice();
    // A product button: buys product `idx`. The game reacts only through the grant.
    void PurchaseProduct(int idx);
    // The shop's "Restore purchases": the store reports the non-consumables bought again.
    void RestorePurchases();

    ~IAPManger() override;
    void Start() override;
    void OnDestroy() override;
    void OnLanguageChanged() override { UpdateIAPProductPrice(); }
    void Fields(engine::FieldVisitor& fields) override;

private:
    // What a product reported bought gives.
    static void Grant(const std::string& product);

    std::function<void(const std::string&)> grant_;
    engine::Subscription storeReady_;
    bool listening_ = false;
};
