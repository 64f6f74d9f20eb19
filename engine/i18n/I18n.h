#pragma once
// Localization: the translation table, the current language by name, and texts that follow it.

#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizationTable.h"
#include "engine/i18n/LocalizedText.h"

namespace engine {

class ComponentRegistry;

// Registers LocalizedText for scene data.
void RegisterI18nComponents(ComponentRegistry& registry);

}  // namespace engine
