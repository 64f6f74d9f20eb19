/*
 * Holds one process-wide list of lines behind a switch that both ways of adding pass through.
 */
#include "engine/render/DebugLines.h"

namespace engine {

namespace {

bool designView = false;
std::vector<DebugLine> lines;

}  // namespace

bool DebugLines::DesignView() {
    return designView;
}

void DebugLines::SetDesignView(bool on) {
    designView = on;
    if (!on) lines.clear();
}

void DebugLines::Add(glm::vec3 from, glm::vec3 to, glm::vec4 color) {
    Add(DebugLine{from, to, color});
}

void DebugLines::Add(const DebugLine& line) {
    if (designView) lines.push_back(line);
}

// A view of the list itself, so a later Add or Clear can invalidate it.
std::span<const DebugLine> DebugLines::Lines() {
    return lines;
}

void DebugLines::Clear() {
    lines.clear();
}

}  // namespace engine
