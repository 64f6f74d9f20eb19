#pragma once
// HouseOfferSource: what the game's own advertisements offer. While it lives, the advertising
// provider (engine::AdProvider::SetOfferSource) takes its offers from here, in turn: a skin the
// player does not own yet, pictured and with its price when chosen directly; each coin pack;
// the removal of advertisements. Names come from the localization table, so an offer reads in
// the player's language.
//
// Scene data: none. One instance, on the services facade's object.

#include <map>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/services/AdProvider.h"

namespace engine {
class FieldVisitor;
struct Sprite;
}  // namespace engine

class HouseOfferSource final : public engine::Behaviour {
public:
    // A skin's picture is drawn this many pixels a side.
    static constexpr int PICTURE_PIXELS = 384;
    // The price of a skin chosen directly: twice the random buy's 100 + 50 per skin owned after
    // the first.
    static int DirectSkinPrice(int ownedSkins);

    // The next offer; nothing only when the game has nothing to offer.
    std::optional<engine::HouseOffer> Next();

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    std::optional<engine::HouseOffer> SkinOffer();
    // The frog wearing the skin, drawn once and kept.
    std::shared_ptr<const engine::Sprite> SkinPicture(int skinIdx);

    int turn_ = 0;
    std::map<int, std::shared_ptr<const engine::Sprite>> pictures_;
};
