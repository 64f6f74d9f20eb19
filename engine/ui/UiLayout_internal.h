#pragma once
// Inside the interface module: a counter that moves whenever a rectangle's size may have
// changed (anchors, pivot, size, screen, canvas settings, and once per drawn frame for
// reparenting), so sizes are computed once per change instead of up the parent chain on every
// call.

#include <cstdint>

namespace engine::detail {

std::uint64_t LayoutEpoch();
void InvalidateLayout();

}  // namespace engine::detail
