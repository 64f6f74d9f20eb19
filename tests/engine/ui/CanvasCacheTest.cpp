// A canvas keeps what it built and draws it again while nothing in it changed. Every change
// made after a kept build must show in the next list exactly as a canvas built from scratch in
// the changed state draws it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/render/Sprite.h"
#include "tests/engine/ui/UiTestSupport.h"

using uitest::Place;

namespace {

// What a canvas shows; each change of a case has a counterpart here.
struct Look {
    // The defaults are the state the cases start from, except badge, which the cache test sets for
    // each case. A case changes one of these fields, or none for the screen size, to describe the
    // interface it expects.
    std::string text = "Score 12";
    float fill = 0.4f;
    glm::vec4 barColor{1.0f, 0.5f, 0.0f, 1.0f};
    bool badge = false;
    glm::vec2 groupAt{0.0f, -200.0f};
    glm::vec2 groupSize{600.0f, 300.0f};
    bool badgeFirst = false;  // the badge's group before the label in sibling order
    bool labelEnabled = true;
    bool barPicture = false;
};

// A label, a filled bar and a group holding a badge, under `root`.
void MakeInterface(uitest::UiScene& scene, engine::Transform* root, const Look& look,
                   const std::shared_ptr<const engine::Sprite>& picture) {
    // Label, bar and group are created in this order, so the group comes last among its siblings
    // until badgeFirst moves it to the front. The order must stay the same for the live and the
    // fresh canvas, because SameList compares vertices by position.
    auto* label = scene.Node("Label", root, Place::Centered({0.0f, 300.0f}, {500.0f, 80.0f}))
                      ->AddComponent<engine::Text>();
    label->SetText(look.text);
    label->SetEnabled(look.labelEnabled);
    engine::Image* bar =
        scene.Panel("Bar", root, Place::Centered({0.0f, 100.0f}, {400.0f, 40.0f}), look.barColor);
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar->SetFillOrigin(engine::Image::FillOrigin::Left);
    bar->SetFillAmount(look.fill);
    // The sprite is set just when asked for, so a caller that leaves barPicture false may pass a
    // null picture.
    if (look.barPicture) bar->SetSprite(picture);
    engine::GameObject* group =
        scene.Node("Group", root, Place::Centered(look.groupAt, look.groupSize));
    // The badge stretches over the group, which has no graphic of its own, so a move or resize of
    // the group can be seen through the badge alone.
    scene.Panel("Badge", group->transform, Place::Stretch(), {0.2f, 0.8f, 0.2f, 1.0f})
        ->gameObject->SetActive(look.badge);
    if (look.badgeFirst) group->transform->SetAsFirstSibling();
}

// The screen size is read at each call, so a size set between two builds reaches the second one.
// The recording is returned by value: a result kept in a variable stays as it was when the canvas
// builds again.
engine::DrawRecording Build(engine::Canvas& canvas) {
    engine::DrawList list;
    list.Reset(engine::Canvas::ScreenSize());
    canvas.Build(list);
    return canvas.Built();
}

::testing::AssertionResult SameList(const engine::DrawRecording& actual,
                                    const engine::DrawRecording& expected) {
    // The sizes are compared first because the byte comparison below reads as many vertices from
    // expected as actual holds.
    if (actual.vertices.size() != expected.vertices.size())
        return ::testing::AssertionFailure()
               << actual.vertices.size() << " vertices, expected " << expected.vertices.size();
    // The vertices must match byte for byte, with no tolerance. Empty lists skip the call, since
    // data() of an empty vector may be null and memcmp must not be given null.
    if (!actual.vertices.empty() &&
        std::memcmp(actual.vertices.data(), expected.vertices.data(),
                    actual.vertices.size() * sizeof(engine::DrawVertex)) != 0)
        return ::testing::AssertionFailure() << "the vertices differ";
    if (actual.indices != expected.indices)
        return ::testing::AssertionFailure() << "the indices differ";
    if (actual.blocks.size() != expected.blocks.size())
        return ::testing::AssertionFailure()
               << actual.blocks.size() << " blocks, expected " << expected.blocks.size();
    for (std::size_t i = 0; i < actual.blocks.size(); ++i) {
        const engine::DrawRecording::Block& a = actual.blocks[i];
        const engine::DrawRecording::Block& e = expected.blocks[i];
        // Texture and material are compared as they stand, not by content, so both canvases must
        // be given the same sprite object for their blocks to match.
        if (a.texture != e.texture || a.material != e.material || a.blend != e.blend ||
            a.vertexCount != e.vertexCount || a.indexCount != e.indexCount)
            return ::testing::AssertionFailure() << "block " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// One change told twice: change applies it to the live interface after a build, expect applies the
// same change to the Look from which the fresh canvas is made. The two must be edited together.
struct ChangeCase {
    const char* name;
    std::function<void(engine::Transform& root, uitest::UiScene& scene)> change;
    std::function<void(Look&)> expect;
};

// Gives the Text of the object at path when text is true, otherwise its Image, and null when there
// is no such object. Callers cast the result down, so the flag has to agree with the type they
// cast to.
engine::Component* Find(engine::Transform& root, const char* path, bool text = false) {
    engine::GameObject* object = root.gameObject->FindChild(path);
    if (!object) return nullptr;
    if (text) return object->GetComponent<engine::Text>();
    return object->GetComponent<engine::Image>();
}

}  // namespace

TEST(CanvasCache, AChangeAfterAKeptBuildShowsInTheNextList) {
    // One picture serves both the changed and the fresh canvas, so their texture pointers can be
    // equal. The sprite case captures it by reference, which holds because cases lives in the same
    // scope.
    const std::shared_ptr<const engine::Sprite> picture = engine::Sprite::FromTexture(
        "picture", engine::Texture::Solid("picture", 4, 4, glm::vec4(1.0f)));
    const ChangeCase cases[] = {
        {"text",
         [](engine::Transform& r, uitest::UiScene&) {
             static_cast<engine::Text*>(Find(r, "Label", true))->SetText("Score 13");
         },
         [](Look& l) { l.text = "Score 13"; }},
        {"fill",
         [](engine::Transform& r, uitest::UiScene&) {
             static_cast<engine::Image*>(Find(r, "Bar"))->SetFillAmount(0.7f);
         },
         [](Look& l) { l.fill = 0.7f; }},
        {"alpha",
         [](engine::Transform& r, uitest::UiScene&) {
             static_cast<engine::Image*>(Find(r, "Bar"))->SetAlpha(0.25f);
         },
         [](Look& l) { l.barColor.a = 0.25f; }},
        {"sprite",
         [&picture](engine::Transform& r, uitest::UiScene&) {
             static_cast<engine::Image*>(Find(r, "Bar"))->SetSprite(picture);
         },
         [](Look& l) { l.barPicture = true; }},
        {"child activated",
         [](engine::Transform& r, uitest::UiScene&) {
             r.gameObject->FindChild("Group/Badge")->SetActive(true);
         },
         [](Look& l) { l.badge = true; }},
        {"graphic disabled",
         [](engine::Transform& r, uitest::UiScene&) {
             static_cast<engine::Text*>(Find(r, "Label", true))->SetEnabled(false);
         },
         [](Look& l) { l.labelEnabled = false; }},
        {"parent moved by its transform",
         [](engine::Transform& r, uitest::UiScene&) {
             // This goes through the plain transform and not the RectTransform, yet it must count
             // as a change too: the group rises from y -200 to -150 and carries the badge with it.
             r.gameObject->FindChild("Group")->transform->SetLocalPosition({0.0f, -150.0f, 0.0f});
         },
         [](Look& l) {
             l.groupAt = {0.0f, -150.0f};
         }},
        {"parent resized",
         [](engine::Transform& r, uitest::UiScene&) {
             r.gameObject->FindChild("Group")->GetComponent<engine::RectTransform>()->SetSizeDelta(
                 {500.0f, 200.0f});
         },
         [](Look& l) {
             l.groupSize = {500.0f, 200.0f};
         }},
        {"sibling order",
         [](engine::Transform& r, uitest::UiScene&) {
             r.gameObject->FindChild("Group")->transform->SetAsFirstSibling();
         },
         [](Look& l) { l.badgeFirst = true; }},
        {"screen resized",
         [](engine::Transform&, uitest::UiScene&) { engine::Canvas::SetScreenSize(720, 1280); },
         [](Look&) {}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps one change from leaking into the next.
        uitest::UiScene scene;
        Look start;
        start.badge = std::string(c.name) != "child activated";  // so moves of it show
        MakeInterface(scene, scene.Root(), start, picture);
        const engine::DrawRecording first = Build(*scene.canvas);
        // Nothing changes between the two builds, so the second must repeat the first, whether it
        // was kept or made again.
        EXPECT_TRUE(SameList(Build(*scene.canvas), first)) << "a kept build draws the same";

        c.change(*scene.Root(), scene);
        const engine::DrawRecording changed = Build(*scene.canvas);

        // The end state starts as a copy, so it keeps the badge setting of this case and differs
        // just by what expect alters.
        Look end = start;
        c.expect(end);
        // The fresh canvas has no earlier build to draw from, so its list is the reference. It is
        // made after changed was recorded and cannot affect it.
        auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<engine::Canvas>();
        MakeInterface(scene, fresh->transform, end, picture);
        EXPECT_TRUE(SameList(changed, Build(*fresh)));
        // Without this check a change with no visible effect would pass, since a stale list would
        // then equal the fresh one.
        EXPECT_FALSE(SameList(changed, first)) << "the change shows";
    }
}

TEST(CanvasCache, TheFrameLoopDrawsATextChangedBetweenFrames) {
    uitest::UiScene scene;
    MakeInterface(scene, scene.Root(), Look{}, nullptr);
    // Several unchanged frames run first, so the text changes when the canvas already has a build
    // to keep.
    scene.Frames(3);
    const std::size_t before = scene.render.LastFrame().Vertices().size();
    static_cast<engine::Text*>(Find(*scene.Root(), "Label", true))->SetText("Score 12345");
    scene.Frame();
    // "Score 12" has 8 characters and "Score 12345" has 11. At four vertices a glyph that adds 12
    // vertices.
    EXPECT_EQ(scene.render.LastFrame().Vertices().size(), before + 3 * 4) << "three more glyphs";
}
