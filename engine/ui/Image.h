#pragma once
// Image: a sprite (or plain colour when it has none) over its rectangle.
//   Simple: the sprite stretched over the rectangle.
//   Sliced: nine-slice; the sprite's border keeps its size (in canvas units, one per sprite
//           pixel), shrunk evenly when the rectangle is smaller than the borders.
//   Filled: part of the sprite, by fill amount (clamped to 0..1):
//           Horizontal from the left or right edge, or Radial360 around the centre, starting at
//           the bottom, right, top or left and turning clockwise or not.

#include <memory>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct DrawRecording;
struct Sprite;
class UiMeshWriter;

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Radial360 };
    // Horizontal uses Left and Right; Radial360 uses all four.
    enum class FillOrigin { Bottom, Right, Top, Left };

    // The sprite by name, from the render module's library (the library's placeholder when it
    // has none; plain colour, logged, without a render module). Its rect is the part drawn and
    // its border the nine-slice edges.
    void SetSprite(const std::string& name);
    void SetSprite(std::shared_ptr<const engine::Sprite> sprite);
    const std::shared_ptr<const engine::Sprite>& Sprite() const { return sprite_; }

    Type GetType() const { return type_; }
    void SetType(Type type) { Set(type_, type); }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { Set(fillMethod_, method); }
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { Set(fillOrigin_, origin); }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { Set(fillClockwise_, clockwise); }
    float FillAmount() const { return fillAmount_; }
    // Any value is accepted and clamped to 0..1 (not-a-number counts as 0).
    void SetFillAmount(float amount);

    void Populate(DrawRecording& mesh, const UiDrawContext& context) override;

    void Awake() override;
    void Fields(FieldVisitor& fields) override;

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkChanged();
    }
    void ResolveSprite();
    // The sprite's part of its texture as the draw list measures it: u0, v0 (top), u1, v1.
    glm::vec4 SpriteUv() const;
    void PopulateSliced(UiMeshWriter& writer);
    void PopulateHorizontal(UiMeshWriter& writer);
    void PopulateRadial(UiMeshWriter& writer);

    AssetName spriteName_;
    std::shared_ptr<const engine::Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
