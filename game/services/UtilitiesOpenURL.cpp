// Utilities: opening web addresses.

#include <cmath>
#include <optional>

#include "engine/platform/Browser.h"
#include "engine/platform/ScreenDpi.h"
#include "engine/services/Services.h"
#include "engine/services/WebAddress.h"
#include "game/services/Utilities.h"

namespace Velkra {

void Utilities::OpenURL(bool popup, const std::string& url) {
    // Addresses come from push messages and data: never trusted as they stand.
    const std::optional<std::string> safe = engine::CheckedWebAddress(url, "OpenURL");
    if (!safe) return;
    if (!popup) {
        engine::OpenInBrowser(*safe);
        return;
    }
    const int margin = static_cast<int>(
        std::lround(WEB_VIEW_MARGIN * engine::ScreenDpi() / engine::DEFAULT_SCREEN_DPI));
    if (engine::Services::WebView().Open(*safe, {margin, margin, margin, margin})) {
        ++webView;
        return;
    }
    engine::OpenInBrowser(*safe);
}

}  // namespace Velkra
