#pragma once
// The authored skins of the shop's cards, read from the "respack/data" archive of the assets
// folder once and shared: a card and the inventory hold the same SkinData object.

#include <memory>
#include <string>

#include "game/data/SkinData.h"

namespace SkinCatalog {

// The skin asset `assetName` ("FrogSkin_5"); null, with one logged line, when the archive or
// the asset is missing or broken.
std::shared_ptr<const SkinData> Get(const std::string& assetName);

// Forgets what was read (the assets folder changed: tests).
void Reset();

}  // namespace SkinCatalog
