/*
 * Supplies the advertising provider with offers, one per request, by stepping through a fixed
 * cycle of a skin and the store's products. Start installs a callback that leads to Next, and
 * OnDestroy removes it. Next keeps its place in turn_ and passes over the skin when SkinOffer has
 * none. A skin offer carries a picture that SkinPicture renders off screen from the frog's
 * skeleton and keeps in pictures_, so later offers of that skin reuse it.
 */
#include "game/services/HouseOfferSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localization.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/player/Frog.h"

namespace {

constexpr const char* FROG_SKELETON = "frog";
constexpr const char* COIN_SPRITE = "coin";
constexpr const char* NO_ADS_SPRITE = "logo";
// The offers in the order they take turns: a skin, then the store's products.
enum class Offer { SKIN, COINS_SMALL, NO_ADS, COINS_MEDIUM, COINS_LARGE, COUNT };
// The frog fills this share of its picture.
constexpr float PICTURE_FILL = 0.86f;

// Store products carry a title and a stock image only; detail and picture stay at their defaults,
// unlike in SkinOffer.
engine::HouseOffer Product(const char* term, const char* image) {
    engine::HouseOffer offer;
    offer.title = engine::Localization::Translate(term);
    offer.image = image;
    return offer;
}

}  // namespace

// With 1 skin owned the price is 2 * 100 = 200, with 3 it is 2 * (100 + 100) = 400. The max treats
// 0 owned like 1, so the price never drops below 200.
int HouseOfferSource::DirectSkinPrice(int ownedSkins) {
    return 2 * (100 + 50 * (std::max(ownedSkins, 1) - 1));
}

void HouseOfferSource::Fields(engine::FieldVisitor&) {}

void HouseOfferSource::Start() {
    if (!engine::Services::HasAds()) return;
    // The provider holds the callback, which may be called after this component is gone; the
    // handle then yields null and the answer is no offer.
    engine::Ref<HouseOfferSource> self(this);
    engine::Services::Ads().SetOfferSource([self]() -> std::optional<engine::HouseOffer> {
        HouseOfferSource* source = self.Get();
        return source ? source->Next() : std::nullopt;
    });
}

void HouseOfferSource::OnDestroy() {
    // An empty function takes the callback back out of the provider.
    if (engine::Services::HasAds()) engine::Services::Ads().SetOfferSource({});
}

std::optional<engine::HouseOffer> HouseOfferSource::Next() {
    const int count = static_cast<int>(Offer::COUNT);
    // Only the skin can be missing, so the second try at the latest returns a product.
    for (int tried = 0; tried < count; ++tried) {
        const auto offer = static_cast<Offer>(turn_);
        // Advanced before the offer is built, so a skipped skin uses up its turn too. The
        // remainder keeps turn_ within 0 to 4: after COINS_LARGE at 4 it is 0 again.
        turn_ = (turn_ + 1) % count;
        switch (offer) {
            case Offer::SKIN:
                if (auto skin = SkinOffer()) return skin;
                break;  // every skin owned: on to the store's products
            case Offer::COINS_SMALL:
                return Product("Shop_coinsSmall", COIN_SPRITE);
            case Offer::NO_ADS:
                return Product("Shop_noAds", NO_ADS_SPRITE);
            case Offer::COINS_MEDIUM:
                return Product("Shop_coinsMedium", COIN_SPRITE);
            case Offer::COINS_LARGE:
                return Product("Shop_coinsLarge", COIN_SPRITE);
            case Offer::COUNT:
                break;
        }
    }
    return std::nullopt;
}

std::optional<engine::HouseOffer> HouseOfferSource::SkinOffer() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return std::nullopt;
    // Collects the skin numbers without an entry in the player's data, so that a single draw
    // always hits a skin still to be had. Null entries are passed over.
    std::vector<int> notOwned;
    for (int idx = 0; idx < GameManager::SKIN_MAX_COUNT; ++idx) {
        const bool owned =
            std::any_of(gm->CurrSkinData().begin(), gm->CurrSkinData().end(),
                        [idx](const auto& skin) { return skin && skin->skinIdx == idx; });
        if (!owned) notOwned.push_back(idx);
    }
    if (notOwned.empty()) return std::nullopt;
    // The size is passed as the upper bound, so the index relies on the integer Range leaving that
    // bound out.
    const int idx = notOwned[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(notOwned.size())))];
    engine::HouseOffer offer;
    offer.title = engine::Localization::Translate("Skin_name_" + std::to_string(idx));
    offer.detail = std::to_string(DirectSkinPrice(static_cast<int>(gm->CurrSkinData().size())));
    offer.detailIcon = COIN_SPRITE;
    offer.picture = SkinPicture(idx);
    // A skin that could not be drawn is still offered, with the coin in place of its picture.
    if (!offer.picture) offer.image = COIN_SPRITE;
    return offer;
}

std::shared_ptr<const engine::Sprite> HouseOfferSource::SkinPicture(int skinIdx) {
    // A stored null counts as found, so a skin whose drawing failed is not tried again.
    if (auto found = pictures_.find(skinIdx); found != pictures_.end()) return found->second;
    engine::RenderModule* render = engine::RenderModule::Current();
    auto skeleton = engine::AnimationLibrary::Global().FindSkeleton(FROG_SKELETON);
    // Returns before anything is stored, so a later offer tries again once the render module and
    // the skeleton are there.
    if (!render || !skeleton) return nullptr;

    // The frog in its setup pose, wearing the skin, on an object of its own that never draws.
    engine::GameObject* holder = engine::GameObject::Create("HouseOfferPicture");
    holder->SetActive(false);
    auto* figure = holder->AddComponent<engine::SkeletonRenderer>();
    figure->SetSkeletonData(skeleton);
    figure->SetSkin(Frog::SkinName(skinIdx));
    const engine::SkeletonMesh& mesh = figure->BuildMesh();

    // The box starts inside out, so the first vertex sets both corners. A mesh without vertices
    // leaves hi below lo, and the size test further down then skips the drawing.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const engine::SkeletonBatch& batch : mesh.Batches())
        for (const engine::SkeletonVertex& v : batch.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    std::shared_ptr<const engine::Sprite> picture;
    auto backend = engine::OffscreenBackend::Create({PICTURE_PIXELS, PICTURE_PIXELS});
    if (backend && hi.x > lo.x && hi.y > lo.y) {
        const float side = static_cast<float>(PICTURE_PIXELS);
        // The longer side decides, which keeps the proportions. For a box from (0, 0) to (2, 3)
        // the scale is 384 * 0.86 / 3 = 110.08, making the figure about 220 by 330 pixels.
        const float scale = side * PICTURE_FILL / std::max(hi.x - lo.x, hi.y - lo.y);
        // Moves the middle of the box to the middle of the picture. In the same example x is
        // shifted by 192 - 110.08 = 81.92, which leaves equal margins left and right.
        const glm::vec2 offset = glm::vec2(side * 0.5f) - (lo + hi) * 0.5f * scale;
        engine::DrawList list;
        list.Reset({PICTURE_PIXELS, PICTURE_PIXELS});
        engine::DrawContext context(list, glm::mat4(1.0f));
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec4> colors;
        std::vector<int> indices;
        for (const engine::SkeletonBatch& batch : mesh.Batches()) {
            positions.clear();
            uvs.clear();
            colors.clear();
            indices.assign(batch.indices.begin(), batch.indices.end());
            for (const engine::SkeletonVertex& v : batch.vertices) {
                positions.emplace_back(offset + v.position * scale, 0.0f);
                uvs.emplace_back(v.uv.x, 1.0f - v.uv.y);  // skeleton uvs run down the image
                colors.push_back(v.color);
            }
            // Each batch has an image of its own and so needs its own Triangles call. The local
            // sprite keeps the image alive during that call.
            const auto sprite = render->Sprites().Get(batch.image);
            context.Triangles(*engine::Material::Default(), engine::DrawImage::Of(sprite.get()),
                              glm::mat4(1.0f), glm::vec4(1.0f), positions, uvs, colors, indices);
        }
        backend->Execute(list);
        std::vector<std::uint8_t> rgba = backend->ReadPixels();
        // Drawn over clear pixels, the colours came out multiplied by their coverage.
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const unsigned a = rgba[i + 3];
            // Alpha 0 would divide by zero, and 255 has nothing to undo. In between, a channel of
            // 64 at alpha 128 becomes 64 * 255 / 128 = 127; the cap at 255 keeps a channel above
            // its alpha from wrapping around in the byte.
            if (a == 0 || a == 255) continue;
            for (std::size_t c = 0; c < 3; ++c)
                rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, rgba[i + c] * 255u / a));
        }
        const std::string name = "house_offer_" + Frog::SkinName(skinIdx);
        if (auto texture =
                engine::Texture::Create(name, PICTURE_PIXELS, PICTURE_PIXELS, std::move(rgba)))
            picture = engine::Sprite::FromTexture(name, texture);
    }
    if (!picture)
        engine::LogWarning(
            "HouseOfferSource %s: skin %d cannot be pictured; its offer shows a coin",
            gameObject->Path().c_str(), skinIdx);
    // Destroyed only after the drawing, because the mesh was built by the component on this
    // object.
    engine::Destroy(holder);
    pictures_[skinIdx] = picture;
    return picture;
}
