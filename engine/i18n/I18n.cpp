/*
 * Ties the scene data name "LocalizedText" to the component type it creates.
 */
#include "engine/i18n/I18n.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterI18nComponents(ComponentRegistry& registry) {
    registry.Register<LocalizedText>("LocalizedText");
}

}  // namespace engine
