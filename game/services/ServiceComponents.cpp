#include "engine/assets/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/services/ExternalFunctions.h"
#include "game/services/HouseOfferSource.h"

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    registry.Register<Velkra::ExternalFunctions>("ExternalFunctions");
    registry.Register<HouseOfferSource>("HouseOfferSource");
}
