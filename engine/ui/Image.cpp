#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields_internal.h"
#include "engine/ui/UiMeshWriter.h"

namespace engine {

namespace {

float Clamp01(float value) {
    // Written as a negated test because comparisons with not-a-number are false; a plain value <=
    // 0 would let it through.
    if (!(value > 0.0f)) return 0.0f;  // also not-a-number
    return std::min(value, 1.0f);
}

// A point of the rectangle, from fractions of it (0,0 bottom-left) to local space, with the
// matching texture coordinate of the sprite region (v runs downwards).
struct Mapping {
    UiRect rect;
    glm::vec4 uv;  // u0, v0 (top), u1, v1 (bottom)
    glm::vec2 Position(glm::vec2 f) const { return rect.min + rect.size * f; }
    // The vertical fraction is flipped: f.y = 0 is the bottom edge and gives uv.w, f.y = 1 is the
    // top and gives uv.y.
    glm::vec2 Uv(glm::vec2 f) const {
        return {uv.x + (uv.z - uv.x) * f.x, uv.w + (uv.y - uv.w) * f.y};
    }
};

}  // namespace

void Image::Awake() {
    Graphic::Awake();
    // A sprite set from code before the image woke (its object inactive until now) stays.
    if (!spriteName_.name.empty()) ResolveSprite();
}

void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f.Optional("sprite", spriteName_);
    // "type" names the component in data, so the image kind is "imageType".
    detail::OptionalEnum(f, *this, "imageType", type_, Type::Filled, Type::Simple);
    detail::OptionalEnum(f, *this, "fillMethod", fillMethod_, FillMethod::Radial360,
                         FillMethod::Radial360);
    detail::OptionalEnum(f, *this, "fillOrigin", fillOrigin_, FillOrigin::Left, FillOrigin::Bottom);
    f.Optional("fillClockwise", fillClockwise_);
    f.Optional("fillAmount", fillAmount_);
    if (f.IsReading()) {
        // Data can hold any number, and a value above 1 would send the radial fan round more than
        // one turn.
        fillAmount_ = Clamp01(fillAmount_);
        MarkChanged();
    }
}

void Image::ResolveSprite() {
    MarkChanged();
    if (spriteName_.name.empty()) {
        sprite_.reset();
        return;
    }
    // The render module's library draws its placeholder for a sprite it lacks (and says so).
    if (RenderModule* render = RenderModule::Current()) {
        sprite_ = render->Sprites().Get(spriteName_.name);
    } else {
        sprite_.reset();
        LogError(
            "Image %s: no sprite \"%s\" (field sprite) without an image library; drawing "
            "plain colour",
            gameObject->Path().c_str(), spriteName_.name.c_str());
    }
}

void Image::SetSprite(const std::string& name) {
    spriteName_.name = name;
    ResolveSprite();
}

void Image::SetSprite(std::shared_ptr<const engine::Sprite> sprite) {
    spriteName_.name.clear();
    sprite_ = std::move(sprite);
    MarkChanged();
}

void Image::SetFillAmount(float amount) {
    Set(fillAmount_, Clamp01(amount));
}

glm::vec4 Image::SpriteUv() const {
    if (!sprite_ || !sprite_->texture) return {0.0f, 0.0f, 1.0f, 1.0f};
    // Sprites measure v up from the bottom; the draw list down from the top.
    const glm::vec2 uvMin = sprite_->UvMin(), uvMax = sprite_->UvMax();
    return {uvMin.x, 1.0f - uvMax.y, uvMax.x, 1.0f - uvMin.y};
}

void Image::Populate(DrawRecording& mesh, const UiDrawContext& context) {
    UiMeshWriter writer(mesh, LocalToScreen(transform->LocalToWorldMatrix(), context.screenHeight),
                        VertexColor());
    static const std::shared_ptr<const Texture> untextured;
    writer.SetTexture(sprite_ ? sprite_->texture : untextured);
    const UiRect rect = Rect()->Rect();
    const glm::vec4 uv = SpriteUv();
    switch (type_) {
        case Type::Simple:
            writer.AddQuad(rect.min, rect.Max(), {uv.x, uv.y}, {uv.z, uv.w});
            break;
        case Type::Sliced:
            PopulateSliced(writer);
            break;
        case Type::Filled:
            if (fillMethod_ == FillMethod::Horizontal)
                PopulateHorizontal(writer);
            else
                PopulateRadial(writer);
            break;
    }
}

void Image::PopulateSliced(UiMeshWriter& writer) {
    const UiRect rect = Rect()->Rect();
    const glm::vec2 size = sprite_ ? glm::vec2(sprite_->rect.z, sprite_->rect.w) : glm::vec2(0.0f);
    if (!sprite_ || !sprite_->texture || size.x <= 0.0f || size.y <= 0.0f) {
        writer.AddQuad(rect.min, rect.Max(), {0.0f, 0.0f}, {1.0f, 1.0f});
        return;
    }
    const glm::vec4 border = glm::max(sprite_->border, glm::vec4(0.0f));  // l, b, r, t
    const glm::vec4 uv = SpriteUv();
    // Borders shrink together when the rectangle is smaller than they are.
    const float fitX = border.x + border.z > rect.size.x && border.x + border.z > 0.0f
                           ? rect.size.x / (border.x + border.z)
                           : 1.0f;
    const float fitY = border.y + border.w > rect.size.y && border.y + border.w > 0.0f
                           ? rect.size.y / (border.y + border.w)
                           : 1.0f;
    const float xs[4] = {rect.min.x, rect.min.x + border.x * fitX, rect.Max().x - border.z * fitX,
                         rect.Max().x};
    const float ys[4] = {rect.min.y, rect.min.y + border.y * fitY, rect.Max().y - border.w * fitY,
                         rect.Max().y};
    const float du = (uv.z - uv.x) / size.x, dv = (uv.w - uv.y) / size.y;
    const float us[4] = {uv.x, uv.x + border.x * du, uv.z - border.z * du, uv.z};
    // v runs downwards: the bottom row of the rectangle is the bottom of the sprite.
    const float vs[4] = {uv.w, uv.w - border.y * dv, uv.y + border.w * dv, uv.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            writer.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]},
                           {us[column], vs[row + 1]}, {us[column + 1], vs[row]});
        }
    }
}

void Image::PopulateHorizontal(UiMeshWriter& writer) {
    if (fillAmount_ <= 0.0f) return;
    const Mapping map{Rect()->Rect(), SpriteUv()};
    const bool fromRight = fillOrigin_ == FillOrigin::Right;
    const float from = fromRight ? 1.0f - fillAmount_ : 0.0f;
    const float to = fromRight ? 1.0f : fillAmount_;
    writer.AddQuad(map.Position({from, 0.0f}), map.Position({to, 1.0f}), map.Uv({from, 1.0f}),
                   map.Uv({to, 0.0f}));
}

void Image::PopulateRadial(UiMeshWriter& writer) {
    if (fillAmount_ <= 0.0f) return;
    const Mapping map{Rect()->Rect(), SpriteUv()};
    // Angles are taken on the rectangle squashed to a square, so a quarter fill is always one
    // quadrant; 0 points right, angles grow anticlockwise.
    const float tau = glm::two_pi<float>();
    float start = 0.0f;
    switch (fillOrigin_) {
        case FillOrigin::Bottom:
            start = -0.25f * tau;
            break;
        case FillOrigin::Right:
            start = 0.0f;
            break;
        case FillOrigin::Top:
            start = 0.25f * tau;
            break;
        case FillOrigin::Left:
            start = 0.5f * tau;
            break;
    }
    const float sweep = fillAmount_ * tau * (fillClockwise_ ? -1.0f : 1.0f);
    auto edgePoint = [](float angle) {
        const glm::vec2 d(std::cos(angle), std::sin(angle));
        const float reach = std::max(std::abs(d.x), std::abs(d.y));
        return glm::vec2(0.5f) + 0.5f * d / reach;  // fractions of the rectangle
    };
    // The centre, the start, the corners the sweep passes and its end: a fan of at most five
    // triangles.
    constexpr int MAX_FAN_POINTS = 8;
    glm::vec2 points[MAX_FAN_POINTS], uvs[MAX_FAN_POINTS];
    int count = 0;
    auto vertex = [&](glm::vec2 f) {
        points[count] = map.Position(f);
        uvs[count] = map.Uv(f);
        ++count;
    };
    vertex({0.5f, 0.5f});
    vertex(edgePoint(start));
    const float eighth = tau / 8.0f;
    const float direction = fillClockwise_ ? -1.0f : 1.0f;
    // The first corner angle strictly beyond the start, in the sweep's direction.
    float corner = direction > 0.0f
                       ? (std::floor((start - eighth) / (2 * eighth)) + 1) * 2 * eighth + eighth
                       : (std::ceil((start - eighth) / (2 * eighth)) - 1) * 2 * eighth + eighth;
    const float end = start + sweep;
    while ((direction > 0.0f ? corner < end : corner > end) && count < MAX_FAN_POINTS - 1) {
        vertex(edgePoint(corner));
        corner += direction * 2 * eighth;
    }
    vertex(edgePoint(end));
    writer.AddFan(points, uvs, count);
}

}  // namespace engine
