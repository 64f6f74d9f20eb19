#pragma once
// Utilities: the services' static helpers.

#include <string>

namespace Velkra {

class Utilities {
public:
    // ---- Web addresses (UtilitiesOpenURL.cpp) ----
    // In-app views keep this far (pixels at the usual phone density, scaled by the screen's)
    // from the game's edges.
    static constexpr float WEB_VIEW_MARGIN = 50.0f;

    // Opens `url`: with `popup` false in the system browser, with `popup` true in a new in-app
    // web view over the game (each call another view; the player closes it with its close
    // button or Escape). Only plain http and https addresses with a host are opened; anything
    // else is refused with one logged line. Without an in-app web view the address goes to the
    // system browser.
    static void OpenURL(bool popup, const std::string& url);
    // How many in-app views OpenURL has opened this run (the last one's number).
    static inline int webView = 0;
};

}  // namespace Velkra
