#pragma once
// Graphic: an interface element that draws (Image, Text). It has a colour, a tint that buttons
// set for their press and disabled states (multiplied with the colour), and a raycast-target
// flag: only raycast targets are hit by the pointer, so a transparent full-screen image with
// the flag set swallows every touch beneath it. A graphic draws while its object is active and
// the component enabled; it needs a RectTransform and adds one if it has none.

#include <cstdint>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class RectTransform;
struct DrawRecording;

// What a graphic needs to know while it writes its triangles.
struct UiDrawContext {
    const Canvas* canvas = nullptr;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
    int screenHeight = 0;
};

class Graphic : public Behaviour {
public:
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color);
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha);
    glm::vec4 Tint() const { return tint_; }
    void SetTint(glm::vec4 tint);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    RectTransform* Rect() const;

    // Appends this graphic's triangles (see UiMeshWriter). Everything they are made from besides
    // the object's Transform, its rectangle and the canvas must move Revision() when it changes.
    virtual void Populate(DrawRecording& mesh, const UiDrawContext& context) = 0;
    // Moves whenever what this graphic draws may have changed; never the same for two graphics,
    // so a canvas keeps what it built while every graphic in it keeps its revision.
    std::uint64_t Revision() const { return revision_; }
    // Whether a screen point hits the graphic (its rectangle).
    virtual bool HitTest(glm::vec2 screenPoint) const;

    void Awake() override;
    void Fields(FieldVisitor& fields) override;

protected:
    Graphic();
    // Colour times tint, as bytes for the vertices.
    glm::u8vec4 VertexColor() const;
    // Call after changing anything Populate reads.
    void MarkChanged();

private:
    std::uint64_t revision_;
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
    mutable Ref<RectTransform> rect_;
};

}  // namespace engine
