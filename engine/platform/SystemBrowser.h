#pragma once
// The system's web browser. Main thread only.

#include <string>

namespace engine {

// Hands `url` to the system, which opens it in the default browser; true when it was handed
// over. Without a running SDL video subsystem (headless runs) nothing is opened and the address
// is logged instead. The caller checks the address first: this opens whatever it is given.
bool OpenInSystemBrowser(const std::string& url);

}  // namespace engine
