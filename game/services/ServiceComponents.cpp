/*
 * Makes the service components known to the engine by name, so that they can be looked up by those
 * strings.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/ClickActions.h"
#include "game/GameComponents.h"
#include "game/services/AnalyticsSwitch.h"
#include "game/services/ExternalFunctions.h"
#include "game/services/HouseOfferSource.h"

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    registry.Register<Velkra::ExternalFunctions>("ExternalFunctions");
    registry.Register<AnalyticsSwitch>("AnalyticsSwitch");
    // The click method is registered separately, under its class and method names; both strings
    // must match what refers to them.
    engine::ClickActionMethods::Register<AnalyticsSwitch>("AnalyticsSwitch", "ToggleAnalytics",
                                                          &AnalyticsSwitch::ToggleAnalytics);
    registry.Register<HouseOfferSource>("HouseOfferSource");
}
