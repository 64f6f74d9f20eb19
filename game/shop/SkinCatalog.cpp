/*
 * Keeps one cache of skins for the whole program, filled on demand. Get answers from the map, and
 * on a miss opens the archive if that was not yet tried, loads the asset and stores the result.
 */
#include "game/shop/SkinCatalog.h"

#include <map>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/data/PlayerDataStore.h"

namespace SkinCatalog {
namespace {

struct Catalog {
    std::string folder;  // the assets folder it was read from
    std::shared_ptr<const engine::Archive> archive;
    bool opened = false;
    std::map<std::string, std::shared_ptr<const SkinData>, std::less<>> skins;
};

Catalog& TheCatalog() {
    static Catalog catalog;
    const std::string folder = engine::AssetsFolder();
    // A changed assets folder drops archive and skins together; skins still held by cards live on
    // through their shared pointers.
    if (catalog.folder != folder) {
        catalog = Catalog{};
        catalog.folder = folder;
    }
    return catalog;
}

}  // namespace

std::shared_ptr<const SkinData> Get(const std::string& assetName) {
    Catalog& catalog = TheCatalog();
    if (auto it = catalog.skins.find(assetName); it != catalog.skins.end()) return it->second;
    if (!catalog.opened) {
        // Set before the attempt, so a missing archive is tried and logged only once.
        catalog.opened = true;
        const std::string path = catalog.folder + "/" + DATA_ARCHIVE;
        catalog.archive = engine::Archive::Open(path);
        if (!catalog.archive)
            engine::LogError("skin catalogue: no archive '%s'; the shop's cards have no skins",
                             path.c_str());
    }
    std::shared_ptr<const SkinData> skin;
    if (catalog.archive) skin = LoadSkinData(*catalog.archive, assetName);
    // A null result is stored too, so a broken asset is not loaded again on each request.
    catalog.skins.emplace(assetName, skin);
    return skin;
}

void Reset() {
    TheCatalog() = Catalog{};
}

}  // namespace SkinCatalog
