#pragma once
// Whether the device can reach any network at all: some interface is up, is not the loopback
// one and has an address. It says nothing of whether a server answers; the advertising and
// store providers find that out themselves.

namespace engine {

// Asks the system's interface list each call (cheap: no traffic). False when the list cannot
// be read.
bool IsNetworkReachable();

}  // namespace engine
