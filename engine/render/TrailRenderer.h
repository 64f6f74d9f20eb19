#pragma once
// TrailRenderer: a ribbon left behind a moving object. While emitting, a point is dropped each
// time the object has moved minVertexDistance from the last one, and the ribbon runs from the
// object through the points; each point lives `time` seconds of game time (slow motion makes
// trails linger). Width (widthCurve x widthMultiplier) and colour (colorGradient) are taken
// along the trail by age: 0 at the object, 1 at a point about to vanish.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Curves.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer final : public Renderer {
public:
    // Oldest points are dropped past this many.
    static constexpr int MAX_POINTS = 1000;

    TrailRenderer();
    ~TrailRenderer() override;

    float time = 5.0f;
    ValueCurve widthCurve{1.0f};
    float widthMultiplier = 1.0f;
    ColorGradient colorGradient;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Forgets every point.
    void Clear();
    int PositionCount() const { return static_cast<int>(points_.size()); }
    glm::vec3 GetPosition(int index) const;

    // Drops old points and adds new ones for the current game time; the render module calls it
    // once a frame before drawing, whether or not the trail is in view.
    void Advance(double now);

    Bounds GetBounds() const override;
    void Draw(DrawContext& context) override;
    void Fields(FieldVisitor& f) override;

    static const std::vector<TrailRenderer*>& All();

private:
    struct Point {
        glm::vec3 position;
        double born;
    };

    float MaxWidth() const;

    std::vector<Point> points_;  // oldest first
    double now_ = 0.0;
    glm::vec3 head_{0.0f};
    bool hasHead_ = false;
    std::size_t registryIndex_ = 0;

    // Scratch for Draw.
    std::vector<glm::vec3> path_;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<int> indices_;
};

}  // namespace engine
