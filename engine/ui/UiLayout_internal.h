#pragma once
// Inside the interface module: a counter that moves whenever a rectangle's size may have
// changed (anchors, pivot, size, screen, canvas settings, and once per drawn frame for
// reparenting), so sizes are computed once per change instead of up the parent chain on every
// call; and a revision that moves only for real changes of the layout (never for the frame's
// own refresh), so canvases know when what they built is out of date.

#include <cstdint>

namespace engine::detail {

std::uint64_t LayoutEpoch();
std::uint64_t LayoutRevision();
// Something that places rectangles changed: moves the epoch and the revision.
void InvalidateLayout();
// Sizes are worked out again at their next use; the layout itself is unchanged.
void RefreshSizes();

}  // namespace engine::detail
