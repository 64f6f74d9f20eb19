/*
 * Turns one scripted outcome, read afresh at each call so a test may change it midway, into the
 * answers LedgerStore asks for: how a checkout ends and whether a restore fails.
 */
#include "engine/services/ScriptedStoreProvider.h"

#include <utility>

#include "engine/services/OutcomeNames.h"

namespace engine {

namespace {

// Both lookups below read this one table, so a new outcome needs a row here besides its case in
// OpenCheckout.
constexpr OutcomeName<ScriptedStoreOutcome> OUTCOME_NAMES[] = {
    {ScriptedStoreOutcome::Succeed, "succeed"},
    {ScriptedStoreOutcome::Fail, "fail"},
    {ScriptedStoreOutcome::Cancel, "cancel"},
    {ScriptedStoreOutcome::NotInitialized, "not-initialized"},
    {ScriptedStoreOutcome::RestoreNoAds, "restore-no-ads"},
};

}  // namespace

std::optional<ScriptedStoreOutcome> ScriptedStoreOutcomeFromName(std::string_view name) {
    return OutcomeFromName<ScriptedStoreOutcome>(OUTCOME_NAMES, name);
}

std::string_view ScriptedStoreOutcomeName(ScriptedStoreOutcome outcome) {
    return NameOfOutcome<ScriptedStoreOutcome>(OUTCOME_NAMES, outcome);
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
        // Paid like Succeed if a checkout does get here; CanBecomeReady is what keeps such a store
        // from getting ready.
        case ScriptedStoreOutcome::NotInitialized:
            Pay();
            return;
    }
}

std::string ScriptedStoreProvider::RestoreProblem() const {
    return outcome == ScriptedStoreOutcome::Fail ? "the script fails every restore" : "";
}

void ScriptedStoreProvider::Restore() {
    // Recorded before the base restore runs, since that gives back what the ledger owns. The
    // IsInitialized check keeps a restore asked for before the store is ready from recording
    // anything.
    if (outcome == ScriptedStoreOutcome::RestoreNoAds && IsInitialized())
        RecordElsewhere(RESTORED_ELSEWHERE);
    LedgerStore::Restore();
}

}  // namespace engine
