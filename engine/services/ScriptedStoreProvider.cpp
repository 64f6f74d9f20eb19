#include "engine/services/ScriptedStoreProvider.h"

#include <array>
#include <utility>

namespace engine {

namespace {

struct OutcomeName {
    ScriptedStoreOutcome outcome;
    std::string_view name;
};
constexpr std::array<OutcomeName, 5> OUTCOME_NAMES = {{
    {ScriptedStoreOutcome::Succeed, "succeed"},
    {ScriptedStoreOutcome::Fail, "fail"},
    {ScriptedStoreOutcome::Cancel, "cancel"},
    {ScriptedStoreOutcome::NotInitialized, "not-initialized"},
    {ScriptedStoreOutcome::RestoreNoAds, "restore-no-ads"},
}};

}  // namespace

std::optional<ScriptedStoreOutcome> ScriptedStoreOutcomeFromName(std::string_view name) {
    for (const OutcomeName& entry : OUTCOME_NAMES)
        if (entry.name == name) return entry.outcome;
    return std::nullopt;
}

std::string_view ScriptedStoreOutcomeName(ScriptedStoreOutcome outcome) {
    for (const OutcomeName& entry : OUTCOME_NAMES)
        if (entry.outcome == outcome) return entry.name;
    return "?";
}

ScriptedStoreProvider::ScriptedStoreProvider(ScriptedStoreOutcome outcome,
                                             std::optional<StoreCatalogue> catalogue,
                                             PurchaseLedger ledger)
    : LedgerStore(std::move(catalogue), "the scripted store has no catalogue", std::move(ledger),
                  ORDER_PREFIX, 0.0f),
      outcome(outcome) {}

void ScriptedStoreProvider::OpenCheckout(const StoreProduct&) {
    switch (outcome) {
        case ScriptedStoreOutcome::Fail:
            Decline(PurchaseFailure::PaymentDeclined, "the script declines every payment");
            return;
        case ScriptedStoreOutcome::Cancel:
            Decline(PurchaseFailure::Cancelled, "the script cancels every checkout");
            return;
        case ScriptedStoreOutcome::Succeed:
        case ScriptedStoreOutcome::RestoreNoAds:
        case ScriptedStoreOutcome::NotInitialized:
            Pay();
            return;
    }
}

std::string ScriptedStoreProvider::RestoreProblem() const {
    return outcome == ScriptedStoreOutcome::Fail ? "the script fails every restore" : "";
}

void ScriptedStoreProvider::Restore() {
    if (outcome == ScriptedStoreOutcome::RestoreNoAds && IsInitialized())
        RecordElsewhere(RESTORED_ELSEWHERE);
    LedgerStore::Restore();
}

}  // namespace engine
