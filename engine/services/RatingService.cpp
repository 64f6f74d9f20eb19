// Services: the store-rating service of the run and its table of providers.

#include <cassert>

#include "engine/core/Log.h"
#include "engine/services/HouseRatingProvider.h"
#include "engine/services/ScriptedRatingProvider.h"
#include "engine/services/Services.h"

namespace engine {

namespace {

std::unique_ptr<RatingProvider> MakeHouseRating(const ServiceRequest& request) {
    return HouseRatingProvider::FromAssets(request.assetsFolder);
}

std::unique_ptr<RatingProvider> MakeScriptedRating(const ServiceRequest&) {
    return std::make_unique<ScriptedRatingProvider>();
}

// The rows InstallRating chooses from, whose names its error line lists; a new provider needs a
// row here.
const ProviderEntry<RatingProvider> RATING_PROVIDERS[] = {
    {"house", MakeHouseRating, false},
    {"scripted", MakeScriptedRating, true},
};

// What answers when no provider is installed: no dialog is ever allowed.
class NoRatingProvider final : public RatingProvider {
public:
    bool CanRequest() const override { return false; }
    // Finished is never raised by this provider, so a caller has to go by the false returned here.
    bool Request(const RatingDialogTexts&, std::function<bool()>) override { return false; }
    bool IsPending() const override { return false; }
    bool IsShowing() const override { return false; }
    void Tick(float) override {}
};

// The one slot behind Rating, HasRating and SetRating. As a function-local static it is built on
// first use, independent of the order in which source files initialise their globals.
std::unique_ptr<RatingProvider>& RatingSlot() {
    static std::unique_ptr<RatingProvider> provider;
    return provider;
}

}  // namespace

std::span<const ProviderEntry<RatingProvider>> RatingProviders() {
    return RATING_PROVIDERS;
}

RatingProvider& Services::Rating() {
    if (RatingProvider* provider = RatingSlot().get()) return *provider;
    // Stops a debug build; with NDEBUG the assert vanishes and the stand-by provider below
    // answers.
    assert(false && "Services::Rating() before InstallServices");
    static bool reported = false;
    if (!reported) {
        reported = true;
        LogError("the rating dialog asked for before any provider is installed; none will show");
    }
    // Static, so the returned reference outlives the call. It is not put in the slot: HasRating
    // stays false, and a later SetRating takes effect at the next call.
    static NoRatingProvider none;
    return none;
}

bool Services::HasRating() {
    return RatingSlot() != nullptr;
}

void Services::SetRating(std::unique_ptr<RatingProvider> provider) {
    // Destroys the previous provider, so a reference obtained from Rating() must not be used after
    // this.
    RatingSlot() = std::move(provider);
}

// False means the requested provider was not installed and the default was tried in its place.
bool InstallRating(const ServiceRequest& request) {
    bool known = true;
    ChosenProvider<RatingProvider> rating =
        ChooseProvider(RatingProviders(), request.rating, request);
    if (!rating.provider) {
        // An entry without a provider means the name was found but its provider could not be made;
        // no entry means the name is unknown.
        if (rating.entry) {
            LogError("rating: the provider '%s' cannot serve here; using the default",
                     request.rating.c_str());
        } else {
            LogError("rating: no provider named '%s' (there are %s); using the default",
                     request.rating.c_str(), ProviderNames(RatingProviders()).c_str());
        }
        known = false;
        // If this yields no provider either, the slot ends up empty and HasRating says false.
        rating = ChooseProvider(RatingProviders(), "", request);
    }
    Services::SetRating(std::move(rating.provider));
    return known;
}

}  // namespace engine
