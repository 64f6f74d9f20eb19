#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/ClickActions.h"
#include "game/GameComponents.h"
#include "game/shop/IAPManger.h"

void RegisterShopComponents(engine::ComponentRegistry& registry) {
    registry.Register<IAPManger>("IAPManger");
    using engine::ClickActionMethods;
    ClickActionMethods::Register<IAPManger>("IAPManger", "PurchaseProduct",
                                            &IAPManger::PurchaseProduct);
    ClickActionMethods::Register<IAPManger>("IAPManger", "RestorePurchases",
                                            &IAPManger::RestorePurchases);
}
