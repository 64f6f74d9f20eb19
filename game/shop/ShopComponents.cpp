/*
 * Ties string names to the shop's component types and to the methods a click may call. The names
 * are looked up as text, so renaming a class or method in C++ must leave these strings as the
 * scene data spells them.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/ClickActions.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/shop/CoinCounter.h"
#include "game/shop/IAPManger.h"
#include "game/shop/ScrollRectSnap.h"
#include "game/shop/SkinInfo.h"

void RegisterShopComponents(engine::ComponentRegistry& registry) {
    registry.Register<IAPManger>("IAPManger");
    registry.Register<ScrollRectSnap>("ScrollRectSnap");
    registry.Register<SkinInfo>("SkinInfo");
    registry.Register<CoinCounter>("CoinCounter");

    using engine::ClickActionMethods;
    ClickActionMethods::Register<IAPManger>("IAPManger", "PurchaseProduct",
                                            &IAPManger::PurchaseProduct);
    ClickActionMethods::Register<IAPManger>("IAPManger", "RestorePurchases",
                                            &IAPManger::RestorePurchases);
    // GameManager gets only a click method here; its component type is not registered with the
    // shop's.
    ClickActionMethods::Register<GameManager>("GameManager", "WatchAdAndGetCoin",
                                              &GameManager::WatchAdAndGetCoin);
    // OpenPurchaseConfirmation is absent because the buy button's action is set in code, through
    // SetBuyAction.
    const std::string snap = "ScrollRectSnap";
    ClickActionMethods::Register<ScrollRectSnap>(snap, "RandomPurchase",
                                                 &ScrollRectSnap::RandomPurchase);
    ClickActionMethods::Register<ScrollRectSnap>(snap, "PurchaseBySelect",
                                                 &ScrollRectSnap::PurchaseBySelect);
    ClickActionMethods::Register<ScrollRectSnap>(snap, "ActivateRectFaster",
                                                 &ScrollRectSnap::ActivateRectFaster);
}
