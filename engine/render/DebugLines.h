#pragma once
// DebugLines: straight world-space lines for the design view (layout guides and the like). They
// exist for whoever lays out content, never for the player: while the design view is off (the
// default) Add drops every line, so nothing reaches the picture and nothing is kept. While it is
// on, every world camera draws this frame's lines over the world (thin, in screen pixels) and
// the render module empties the list after the frame, so callers add their lines each frame.

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 color{1.0f};
};

class DebugLines {
public:
    // Width of a drawn line, in screen pixels.
    static constexpr float LINE_PIXELS = 2.0f;

    static bool DesignView();
    // Switching the view off also forgets the lines already added.
    static void SetDesignView(bool on);

    static void Add(glm::vec3 from, glm::vec3 to, glm::vec4 color);
    static void Add(const DebugLine& line);
    static std::span<const DebugLine> Lines();
    static void Clear();
};

}  // namespace engine
