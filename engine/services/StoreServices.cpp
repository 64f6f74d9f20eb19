// Services: the store's table of providers and its slot.

#include <cassert>

#include "engine/core/Log.h"
#include "engine/services/HouseStoreProvider.h"
#include "engine/services/ScriptedStoreProvider.h"
#include "engine/services/Services.h"

namespace engine {

namespace {

std::unique_ptr<StoreProvider> MakeHouseStore(const ServiceRequest& request) {
    return HouseStoreProvider::Make(request.assetsFolder, request.dataFolder, request.grantFile);
}

// The outcome is a template argument because the provider table stores plain functions taking only
// the request; each outcome thus becomes a function of its own.
template <ScriptedStoreOutcome OUTCOME>
std::unique_ptr<StoreProvider> MakeScriptedStore(const ServiceRequest& request) {
    std::string problem;
    std::optional<StoreCatalogue> catalogue = LoadStoreCatalogue(request.assetsFolder, &problem);
    // A catalogue that fails to load does not stop the provider from being made: the empty
    // optional is passed on, and the reason is logged here.
    if (!catalogue) LogError("scripted store: %s; the store cannot open", problem.c_str());
    // Without a data folder there is no path to open a ledger file at, so the ledger is built from
    // the grant file alone.
    PurchaseLedger ledger =
        request.dataFolder.empty()
            ? PurchaseLedger(request.grantFile)
            : PurchaseLedger::Open(request.dataFolder + "/" + PurchaseLedger::FILE_NAME,
                                   request.grantFile);
    return std::make_unique<ScriptedStoreProvider>(OUTCOME, std::move(catalogue),
                                                   std::move(ledger));
}

// Maps the name a request may give to the function that builds that provider. InstallStore hands
// this table to ChooseOrDefault.
const ProviderEntry<StoreProvider> STORE_PROVIDERS[] = {
    {"house", MakeHouseStore, false},
    {"succeed", MakeScriptedStore<ScriptedStoreOutcome::Succeed>, true},
    {"fail", MakeScriptedStore<ScriptedStoreOutcome::Fail>, true},
    {"cancel", MakeScriptedStore<ScriptedStoreOutcome::Cancel>, true},
    {"not-initialized", MakeScriptedStore<ScriptedStoreOutcome::NotInitialized>, true},
    {"restore-no-ads", MakeScriptedStore<ScriptedStoreOutcome::RestoreNoAds>, true},
};

// What answers when no store is installed (a programming error, reported where it is found):
// it never gets ready, and every request fails.
class NoStoreProvider final : public StoreProvider {
public:
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
    std::vector<StoreProduct> Products() const override { return {}; }
    std::optional<StoreProduct> Product(std::string_view) const override { return std::nullopt; }
    void Purchase(const std::string&) override {}
    void Restore() override {}
    // False tells the game not to make the grant, as the contract of BeginGrant asks when nothing
    // can be noted.
    bool BeginGrant(const std::string&) override { return false; }
    void FinishGrant(const std::string&) override {}
};

// A static inside the function is built on first use, so the slot is ready even when it is reached
// during the start-up of other static objects.
std::unique_ptr<StoreProvider>& StoreSlot() {
    static std::unique_ptr<StoreProvider> provider;
    return provider;
}

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const ProviderEntry<StoreProvider>> StoreProviders() {
    return STORE_PROVIDERS;
}

// The reference is to whatever the slot holds now; SetStore destroys that object when it replaces
// it, so do not keep the reference across an install.
StoreProvider& Services::Store() {
    if (StoreProvider* provider = StoreSlot().get()) return *provider;
    assert(false && "Services::Store() before InstallServices");
    // Builds without asserts carry on past the line above, and callers may ask every frame, so the
    // error is logged once only.
    static bool reported = false;
    if (!reported) {
        reported = true;
        LogError("the store asked for before any provider is installed; nothing can be bought");
    }
    static NoStoreProvider none;
    return none;
}

bool Services::HasStore() {
    return StoreSlot() != nullptr;
}

void Services::SetStore(std::unique_ptr<StoreProvider> provider) {
    StoreSlot() = std::move(provider);
}

bool InstallStore(const ServiceRequest& request) {
    bool known = true;
    // The new provider is fully built before SetStore destroys the old one, so for a moment both
    // exist.
    Services::SetStore(
        ChooseOrDefault(StoreProviders(), request.store, request, "store", &known).provider);
    return known;
}

}  // namespace engine
