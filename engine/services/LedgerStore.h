#pragma once
// LedgerStore: the store model the desktop's stores share (the house store and the scripted one):
// a catalogue from the data archive, localized for the current language; initialization after a
// real-time delay; one checkout at a time; paid orders recorded in a PurchaseLedger before they
// are reported, and delivered again at the next initialization until their grant is saved;
// restores from the ledger. What a checkout looks like is the provider's: it opens with
// OpenCheckout and ends with Pay or Decline.
//
// Reports are raised from Tick, never from inside the call that causes them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/PurchaseLedger.h"
#include "engine/services/StoreCatalogue.h"
#include "engine/services/StoreProvider.h"

namespace engine {

class LedgerStore : public StoreProvider {
public:
    // Without a catalogue the store cannot initialize (InitializeFailed, with `problem`).
    // `orderPrefix` starts every order id ("HOUSE"); initialization takes `initializeSeconds`.
    LedgerStore(std::optional<StoreCatalogue> catalogue, std::string problem, PurchaseLedger ledger,
                std::string orderPrefix, float initializeSeconds);

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    std::vector<StoreProduct> Products() const override;
    std::optional<StoreProduct> Product(std::string_view productId) const override;
    void Purchase(const std::string& productId) override;
    void Restore() override;
    bool BeginGrant(const std::string& orderId) override;
    void FinishGrant(const std::string& orderId) override;
    void Tick(float realDeltaSeconds) override;

    const PurchaseLedger& Ledger() const { return ledger_; }
    // The product of the checkout under way, if one is.
    const std::optional<StoreProduct>& Checkout() const { return checkout_; }

    // What the game asked for, for tests.
    int purchasesAsked = 0, restoresAsked = 0;

protected:
    // A checkout of `product` has begun; the provider ends it with Pay or Decline.
    virtual void OpenCheckout(const StoreProduct& product) = 0;
    // Whether initializing can ever end (a scripted store that never gets ready says no).
    virtual bool CanBecomeReady() const { return true; }
    // Whether a restore fails, and why (empty: it does not).
    virtual std::string RestoreProblem() const { return {}; }

    // The player paid for the checkout's product: the order is recorded, then reported. False,
    // with the reason in `message` and PurchaseFailed reported, when it cannot be recorded
    // (nothing is charged then). The checkout ends either way.
    bool Pay(std::string* message = nullptr);
    void Decline(PurchaseFailure why, const std::string& message);
    // Records an order the store holds from elsewhere (bought on another device) as paid.
    void RecordElsewhere(const std::string& productId);

    // Raises `report` at the next Tick, after whatever was queued before.
    void Later(std::function<void()> report);
    std::string Language() const;

private:
    std::optional<StoreCatalogue> catalogue_;
    std::string problem_;
    PurchaseLedger ledger_;
    std::string orderPrefix_;
    float initializeSeconds_;
    std::optional<float> initializingFor_;
    bool initialized_ = false;
    std::optional<StoreProduct> checkout_;
    std::vector<std::function<void()>> due_;
};

}  // namespace engine
