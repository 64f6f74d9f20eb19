/*
 * Keeps one process-wide store of named sprites and a fallback resolver, created on first use and
 * shared by the static calls. Find prefers a registered sprite; the resolver's answers are
 * returned without being stored here, so it is asked again each time.
 */
#include "engine/ui/UiSprite.h"

#include <map>

namespace engine {

namespace {
struct Store {
    // std::less<> lets Find look up a string_view without building a string.
    std::map<std::string, std::shared_ptr<UiSprite>, std::less<>> byName;
    UiSprites::Resolver resolver;
};
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

std::shared_ptr<UiSprite> UiSprite::WholeTexture(std::shared_ptr<UiTexture> texture,
                                                 glm::vec4 border) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<UiSprite>();
    sprite->size = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->border = border;
    // Moved last, because the size above is read through it.
    sprite->texture = std::move(texture);
    return sprite;
}

void UiSprites::Register(const std::string& name, std::shared_ptr<UiSprite> sprite) {
    TheStore().byName[name] = std::move(sprite);
}

void UiSprites::SetResolver(Resolver resolver) {
    TheStore().resolver = std::move(resolver);
}

std::shared_ptr<UiSprite> UiSprites::Find(std::string_view name) {
    Store& store = TheStore();
    if (auto it = store.byName.find(name); it != store.byName.end()) return it->second;
    if (store.resolver) return store.resolver(name);
    return nullptr;
}

void UiSprites::Clear() {
    TheStore().byName.clear();
    TheStore().resolver = nullptr;
}

}  // namespace engine
