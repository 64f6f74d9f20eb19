#pragma once
// The screen's dots per inch, for sizes that must look the same on every screen (drag
// distances, touch slop). Desktop and headless runs often cannot tell: they get the usual
// phone density.

namespace engine {

// What a screen reports when it cannot say (no video, a dummy driver, a bogus value).
inline constexpr float DEFAULT_SCREEN_DPI = 160.0f;

// The diagonal dots per inch of the first display while SDL video is initialised;
// DEFAULT_SCREEN_DPI otherwise or when the display does not report a usable value.
float ScreenDpi();

}  // namespace engine
