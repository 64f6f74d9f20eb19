#pragma once
// ScriptedStoreProvider: a store that behaves as a test asks, with no screen. It initializes on
// the first Tick (NOT_INITIALIZED: never), keeps its orders in a PurchaseLedger like the house
// store (in memory, or the data folder's ledger when run from the command line), and ends every
// checkout at once the way the outcome says.

#include <optional>
#include <string_view>

#include "engine/services/LedgerStore.h"

namespace engine {

enum class ScriptedStoreOutcome {
    Succeed,         // every purchase is paid; a restore gives back what the ledger owns
    Fail,            // every payment is declined, and so is every restore
    Cancel,          // the player cancels every checkout
    NotInitialized,  // the store never gets ready
    RestoreNoAds,    // purchases are paid, and a restore also finds "No_Ads" bought elsewhere
};

// The command-line names: "succeed", "fail", "cancel", "not-initialized", "restore-no-ads".
std::optional<ScriptedStoreOutcome> ScriptedStoreOutcomeFromName(std::string_view name);
std::string_view ScriptedStoreOutcomeName(ScriptedStoreOutcome outcome);

class ScriptedStoreProvider final : public LedgerStore {
public:
    static constexpr const char* ORDER_PREFIX = "TEST";
    // The product a RestoreNoAds restore finds bought on another device.
    static constexpr const char* RESTORED_ELSEWHERE = "No_Ads";

    ScriptedStoreProvider(ScriptedStoreOutcome outcome, std::optional<StoreCatalogue> catalogue,
                          PurchaseLedger ledger = PurchaseLedger());

    ScriptedStoreOutcome outcome;

    void Restore() override;

protected:
    void OpenCheckout(const StoreProduct& product) override;
    bool CanBecomeReady() const override { return outcome != ScriptedStoreOutcome::NotInitialized; }
    std::string RestoreProblem() const override;
};

}  // namespace engine
