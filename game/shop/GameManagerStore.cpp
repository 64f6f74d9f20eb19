// The controller's no-advertisements button: the shop offers "No_Ads" until advertisements are
// removed, then shows its removed mark in the button's place.

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"

namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void GameManager::StoreFields(engine::FieldVisitor& f) {
    f.Optional("noAdsButton", noAdsButton);
    f.Optional("selectedImg_noAds", selectedImg_noAds);
    f.Optional("pauseNoAdsButton", pauseNoAdsButton);
}

void GameManager::UpdateNoAdsButton() {
    const bool removed = engine::Services::AdsRemoved();
    Show(noAdsButton.Get(), !removed);
    Show(selectedImg_noAds.Get(), removed);
    Show(pauseNoAdsButton.Get(), !removed);
}
