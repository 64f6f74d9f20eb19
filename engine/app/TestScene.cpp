/*
 * Builds a small demo scene in code and drives it with a handful of behaviours that report to the
 * state log. Control starts in BuildTestScene, which adds the sprites the image archive lacks and
 * then registers a loader factory; each load gets its own TestSceneJob, and each of its steps runs
 * one entry of BUILDERS. The sprites have to be in the library before that, because the pond's
 * builder looks them up by name. State that outlives a load sits in the one kept Survivor, reached
 * through its static reference, while a new Director on each load reports to it, destroys Doomed
 * and asks for the next load.
 */
#include "engine/app/TestScene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/app/App.h"
#include "engine/app/DebugBox.h"
#include "engine/app/EngineModules.h"
#include "engine/app/StateLog.h"
#include "engine/assets/Archive.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

constexpr float TWO_PI = 6.28318531f;
constexpr float WHEEL_RADIUS = 2.2f;
constexpr int WHEEL_SPOKES = 4;
// Sprites drawn in code are this many pixels a world unit; the pond's sprites are scaled to
// these widths whatever their image.
constexpr float CODE_PIXELS_PER_UNIT = 100.0f;
// These widths serve twice: as the size PondSprite scales to, and, times CODE_PIXELS_PER_UNIT, as
// the size of the pictures drawn in code. The lilypad is drawn 2.0 * 100 = 200 pixels wide and the
// coin 100.
constexpr float LILYPAD_WIDTH = 2.0f, COIN_WIDTH = 1.0f;
// The lilypad's notch, in degrees either side of straight up.
constexpr float LILYPAD_NOTCH_DEGREES = 18.0f;

// Kept across loads; counts what happens to the scene.
class Survivor final : public Behaviour {
public:
    // Set by the first copy to awake. The director and the button's click handler reach the kept
    // copy through it and test it for null first.
    static inline Ref<Survivor> instance;

    // Each load builds another Survivor. When instance already refers to a different one, the
    // newcomer destroys its own object and returns before it touches the settings, so the stored
    // run count rises once a run and not once a load.
    void Awake() override {
        if (instance && instance.Get() != this) {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(*gameObject);
        SettingsStore& settings = SettingsStore::Main();
        const int runs = settings.GetInt(TEST_SCENE_RUNS_KEY);
        // Stops at INT_MAX, since adding one there would overflow a signed int.
        settings.SetInt(TEST_SCENE_RUNS_KEY, runs == INT_MAX ? runs : runs + 1);
    }
    void Start() override {
        // Without the test, a copy that is not the kept one could start a second counter beside
        // the first.
        if (instance.Get() == this) StartRoutine(CountSeconds());
    }
    void OnApplicationQuit() override { StateLog::Emit("state", "QUIT"); }

    // Called from Director::Awake. The kept copy goes on counting, so the first load reports 1 and
    // the reload after it reports 2.
    void SceneLoaded() { StateLog::Emit("scene", ++loads_); }
    void ButtonClicked() { StateLog::Emit("clicks", ++clicks_); }

private:
    // The count lives in the routine itself, so it carries on across loads with the kept object.
    // The wait comes before the report, so the first value, 1, appears a second after the start.
    Routine CountSeconds() {
        int seconds = 0;
        while (true) {
            co_await Seconds{1.0f};
            StateLog::Emit("counter", ++seconds);
        }
    }

    int loads_ = 0;
    int clicks_ = 0;
};

// Runs the scene's little story once per load.
class Director final : public Behaviour {
public:
    void Awake() override {
        if (Survivor* survivor = Survivor::instance.Get()) survivor->SceneLoaded();
    }
    void Start() override {
        StateLog::Emit("state", "TEST");
        StartRoutine(Story());
    }

private:
    // The second wait is only the remainder: 1.0 s, then 1.5 - 1.0 = 0.5 s, which puts the reload
    // 1.5 s after the start. Index 0 is the single path BuildTestScene registers. The reloaded
    // scene has a new Director, so the cycle repeats.
    Routine Story() {
        co_await Seconds{DOOMED_SECONDS};
        if (GameObject* doomed = Runtime::Current().Find("Doomed")) Destroy(doomed);
        co_await Seconds{RELOAD_SECONDS - DOOMED_SECONDS};
        Runtime::Current().LoadSceneAsync(0);
    }
};

class Doomed final : public Behaviour {
public:
    void OnDestroy() override { StateLog::Emit("gone", gameObject->name); }
};

// Bobs and spins its object. Height is computed afresh from the starting position and the current
// time, so it does not drift, while the spin adds up frame by frame. An amplitude of 0 leaves only
// the spin, as on the wheel, and a spin of 0 leaves only the bobbing, as on the coin.
class Bob final : public Behaviour {
public:
    float amplitude = 0.6f;  // world units
    float period = 2.0f;     // scaled seconds
    float phase = 0.0f;      // of a period
    float spinDegreesPerSecond = 90.0f;

    // The local position at this moment becomes the middle of the motion. Update overwrites the
    // local position from it every frame, so a later move made from elsewhere is lost unless
    // origin_ changes too.
    void Start() override { origin_ = transform->LocalPosition(); }
    void Update() override {
        // Counts periods, not seconds. With period 2 and phase 0, time 0.5 gives t = 0.25, a
        // quarter turn, so the sine is 1 and the object stands a full amplitude above its origin.
        const float t = static_cast<float>(Time::time) / period + phase;
        transform->SetLocalPosition(origin_ +
                                    glm::vec3(0.0f, amplitude * std::sin(TWO_PI * t), 0.0f));
        transform->Rotate({0.0f, 0.0f, spinDegreesPerSecond * Time::deltaTime});
    }

private:
    glm::vec3 origin_{0.0f};
};

// Follows the pointer while it is held; bright while held, faint otherwise. A press that
// begins on the interface belongs to the interface.
class PointerMarker final : public Behaviour {
public:
    // Box adds the DebugBox before the builder adds this component, so it is there to be found.
    // Update still tests the pointer, so the marker also works without a box.
    void Awake() override { box_ = GetComponent<DebugBox>(); }
    void Update() override {
        if (Input::GetMouseButtonDown(0)) {
            EventSystem* events = EventSystem::Current();
            // Decided once, at the press, and kept until the release. A press that starts on the
            // button and slides off it therefore never moves the marker.
            onInterface_ = events && events->IsPointerOverGameObject();
            if (!onInterface_) StateLog::Emit("pointer", "DOWN");
        }
        const bool held = Input::GetMouseButton(0) && !onInterface_;
        if (held) {
            if (const Camera* camera = Camera::Main()) {
                // The pond lies at z = 0, this far in front of the camera.
                glm::vec3 screen = Input::MousePosition();
                // With the camera at z = -10 this distance is 10.
                screen.z = -camera->transform->Position().z;
                glm::vec3 world = camera->ScreenToWorldPoint(screen);
                world.z = 0.0f;
                transform->SetPosition(world);
            }
        }
        // The flag is cleared only after the report has consulted it, so a press begun on the
        // interface logs neither DOWN nor UP.
        if (Input::GetMouseButtonUp(0)) {
            if (!onInterface_) StateLog::Emit("pointer", "UP");
            onInterface_ = false;
        }
        if (box_) box_->color.a = held ? 1.0f : 0.3f;
    }

private:
    DebugBox* box_ = nullptr;  // on the same object: lives as long as this
    bool onInterface_ = false;
};

// Makes a coloured box and returns its object, so that builders can chain their behaviour onto it.
// The position is relative to the parent, or to the world when parent is null.
GameObject* Box(const char* name, Transform* parent, Scene& scene, glm::vec3 position,
                glm::vec2 size, glm::vec4 color) {
    GameObject* object = GameObject::CreateUnactivated(name, parent, &scene);
    object->transform->SetLocalPosition(position);
    DebugBox* box = object->AddComponent<DebugBox>();
    box->size = size;
    box->color = color;
    return object;
}

// The size delta is added to the span between the anchors. With both anchors at one point it is
// the whole size, as for the button; with anchors at opposite edges it is the difference from the
// parent, so 0 means just as wide.
RectTransform* Place(GameObject* object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                     glm::vec2 position, glm::vec2 sizeDelta) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
    return rect;
}

Text* Label(GameObject* object, const char* text, int fontSize, glm::vec4 color) {
    auto* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);  // the button beneath takes the press
    return label;
}

// A sprite renderer scaled so its sprite is `width` world units wide, whatever its image.
SpriteRenderer* PondSprite(const char* name, const char* sprite, Transform* parent, Scene& scene,
                           glm::vec3 position, float width) {
    GameObject* object = GameObject::CreateUnactivated(name, parent, &scene);
    object->transform->SetLocalPosition(position);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    // A missing sprite or one of zero width leaves the scale alone, which also avoids dividing by
    // zero.
    if (const auto drawn = renderer->GetSprite(); drawn && drawn->Size().x > 0.0f) {
        // An image 4 units wide that should be 2 wide gets 0.5. The same factor goes on both axes,
        // so the picture keeps its proportions.
        const float scale = width / drawn->Size().x;
        object->transform->SetLocalScale({scale, scale, 1.0f});
    }
    return renderer;
}

// A round picture drawn in code: `inner` at the middle blending to `rim` at the edge, with a
// soft edge, `notchDegrees` cut out either side of straight up (0: none), and an alpha that
// grows from `centerAlpha` in the middle to opaque at the rim.
std::shared_ptr<Sprite> DiscSprite(const char* name, int pixels, glm::vec3 inner, glm::vec3 rim,
                                   float notchDegrees = 0.0f, float centerAlpha = 1.0f) {
    // Four bytes a pixel, rows packed without gaps: 200 x 200 pixels take 160000 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pixels) * pixels * 4);
    const float radius = pixels * 0.5f;
    // The cosine of the notch's half angle, about 0.951 for 18 degrees, computed once so that the
    // loop needs no trigonometry.
    const float notch = std::cos(notchDegrees * TWO_PI / 360.0f);
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            // Measured from the picture's centre to the pixel's centre. In a 200 pixel picture the
            // first pixel of the first row is at (-99.5, 99.5), so row 0 is the top.
            const glm::vec2 offset(x + 0.5f - radius, radius - (y + 0.5f));  // y up
            const float distance = glm::length(offset) / radius;
            // The product is the distance to the rim in pixels, so alpha falls from 1 to 0 over
            // the outermost pixel. The corners lie beyond the rim, come out negative and are
            // clamped to 0.
            float alpha = std::clamp((1.0f - distance) * radius, 0.0f, 1.0f);
            // offset.y divided by the length is the cosine of the angle from straight up, and a
            // larger cosine means a smaller angle. Multiplying the length across gives the same
            // test without a division.
            if (notchDegrees > 0.0f && offset.y > 0.0f && offset.y >= notch * glm::length(offset))
                alpha = 0.0f;
            // Stays 0 out to three quarters of the radius and then climbs evenly to 1 at the rim;
            // at 0.875 it is 0.5.
            const float edge = std::clamp((distance - 0.75f) / 0.25f, 0.0f, 1.0f);
            const glm::vec3 color = glm::mix(inner, rim, edge);
            // With a centerAlpha of 0.45 the middle gets 0.45 and a pixel with edge 0.5 gets 0.45
            // + 0.55 * 0.5 = 0.725. A centerAlpha of 1 changes nothing.
            alpha *= centerAlpha + (1.0f - centerAlpha) * edge;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * pixels + x) * 4];
            // The cast truncates, so the added half rounds to the nearest value: 0.85 * 255 =
            // 216.75 becomes 217. Colours must stay within 0 to 1 to fit a byte.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(color[c] * 255.0f + 0.5f);
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
    }
    return Sprite::FromTexture(name, Texture::Create(name, pixels, pixels, std::move(rgba)),
                               CODE_PIXELS_PER_UNIT);
}

// Takes a reference to an array of exactly three floats, so a constant of another length does not
// compile.
glm::vec3 Rgb(const float (&color)[3]) {
    return {color[0], color[1], color[2]};
}

using Builder = void (*)(Scene& scene);

// One root object each, in the order they are built; the survivor first, so that it is awake
// when the director reports the load.
const Builder BUILDERS[] = {
    [](Scene& scene) {
        Box("Survivor", nullptr, scene, {-4.2f, 8.4f, 0.0f}, {0.9f, 0.9f},
            {0.35f, 0.85f, 0.4f, 1.0f})
            ->AddComponent<Survivor>();
    },
    [](Scene& scene) {
        GameObject::CreateUnactivated("Director", nullptr, &scene)->AddComponent<Director>();
    },
    [](Scene& scene) {
        GameObject* object = GameObject::CreateUnactivated("Main Camera", nullptr, &scene);
        object->tag = "MainCamera";
        object->transform->SetLocalPosition({0.0f, 0.0f, -10.0f});
        auto* camera = object->AddComponent<Camera>();
        camera->orthographicSize = TEST_SCENE_HALF_HEIGHT;
        camera->backgroundColor = glm::vec4(Rgb(TEST_SCENE_BACKGROUND), 1.0f);
    },
    [](Scene& scene) {
        Box("Ground", nullptr, scene, {0.0f, -8.6f, 0.0f}, {10.8f, 0.8f},
            {0.2f, 0.45f, 0.3f, 1.0f});
    },
    [](Scene& scene) {
        GameObject* pond = GameObject::CreateUnactivated("Pond", nullptr, &scene);
        PondSprite("Lilypad", "lilypad", pond->transform, scene,
                   {TEST_SCENE_LILYPAD_AT[0], TEST_SCENE_LILYPAD_AT[1], 0.0f}, LILYPAD_WIDTH);
        SpriteRenderer* coin =
            PondSprite("Coin", "coin", pond->transform, scene, {2.8f, -6.4f, 0.0f}, COIN_WIDTH);
        Bob* hover = coin->gameObject->AddComponent<Bob>();
        hover->amplitude = 0.25f;
        hover->spinDegreesPerSecond = 0.0f;

        // Bubbles rising from the ground between the two, fading as they go.
        GameObject* bubbles = GameObject::CreateUnactivated("Bubbles", pond->transform, &scene);
        // Midway between the lilypad at x = -2.8 and the coin at x = 2.8.
        bubbles->transform->SetLocalPosition({0.0f, -7.9f, 0.0f});
        auto* system = bubbles->AddComponent<ParticleSystem>();
        // At 5 bubbles a second, each living 3 to 5 seconds, about 20 are in the air once the
        // stream is steady. The slowest and shortest lived rises 0.6 * 3 = 1.8 units, the fastest
        // and longest lived 1.4 * 5 = 7.
        system->main.startLifetime = MinMaxCurve::TwoConstants(3.0f, 5.0f);
        system->main.startSpeed = MinMaxCurve::TwoConstants(0.6f, 1.4f);
        system->main.startSize = MinMaxCurve::TwoConstants(0.2f, 0.45f);
        system->main.startColor = glm::vec4(0.8f, 0.94f, 1.0f, 1.0f);
        system->emission.rateOverTime = 5.0f;
        system->shape.shapeType = ParticleShapeType::Box;
        system->shape.boxSize = {1.2f, 0.1f, 0.0f};
        system->colorOverLifetime.enabled = true;
        // Both ends are white and only the alpha runs from 1 to 0, so the bubbles fade without
        // changing hue.
        system->colorOverLifetime.color = MinMaxGradient::Gradient(
            ColorGradient::Linear(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)));
        // Without a render module the material is left as it is, and the rest of the pond is still
        // built.
        if (RenderModule* render = RenderModule::Current()) {
            auto material = Material::Create("Bubbles");
            material->sprite = render->Sprites().Get("bubble");
            system->SetSharedMaterial(std::move(material));
        }
    },
    [](Scene& scene) {
        GameObject* bobbers = GameObject::CreateUnactivated("Bobbers", nullptr, &scene);
        bobbers->transform->SetLocalPosition({0.0f, 2.5f, 0.0f});
        const glm::vec4 colors[3] = {
            {0.98f, 0.85f, 0.3f, 1.0f}, {0.98f, 0.6f, 0.25f, 1.0f}, {0.3f, 0.8f, 0.95f, 1.0f}};
        for (int i = 0; i < 3; ++i) {
            Bob* bob = Box("Bobber", bobbers->transform, scene, {-3.0f + 3.0f * i, 0.0f, 0.0f},
                           {1.2f, 1.2f}, colors[i])
                           ->AddComponent<Bob>();
            // The divisor is a float on purpose: integer division would give all three phase 0.
            // The bobbers run a third of a period apart and turn at 60, 120 and 180 degrees a
            // second.
            bob->phase = i / 3.0f;
            bob->spinDegreesPerSecond = 60.0f * (i + 1);
        }
    },
    [](Scene& scene) {
        GameObject* wheel = Box("Wheel", nullptr, scene, {0.0f, -3.5f, 0.0f}, {0.8f, 0.8f},
                                {0.6f, 0.4f, 0.9f, 1.0f});
        Bob* turn = wheel->AddComponent<Bob>();
        // No bobbing, only a turn of 45 degrees a second, a full round in 8 seconds. The spokes
        // are children of the wheel and are carried along.
        turn->amplitude = 0.0f;
        turn->spinDegreesPerSecond = -45.0f;
        for (int i = 0; i < WHEEL_SPOKES; ++i) {
            // The product is formed in float before the division, giving 0, 90, 180 and 270
            // degrees for the four spokes.
            const float angle = TWO_PI * i / WHEEL_SPOKES;
            Box("Spoke", wheel->transform, scene,
                {WHEEL_RADIUS * std::cos(angle), WHEEL_RADIUS * std::sin(angle), 0.0f},
                {0.7f, 0.7f}, {0.95f, 0.5f, 0.75f, 1.0f});
        }
    },
    [](Scene& scene) {
        Box("Doomed", nullptr, scene, {0.0f, 5.4f, 0.0f}, {2.0f, 1.0f}, {0.9f, 0.25f, 0.25f, 1.0f})
            ->AddComponent<Doomed>();
    },
    [](Scene& scene) {
        Box("Marker", nullptr, scene, {0.0f, 0.0f, 0.0f}, {0.6f, 0.6f}, {1.0f, 1.0f, 1.0f, 0.3f})
            ->AddComponent<PointerMarker>();
    },
    [](Scene& scene) {
        GameObject* root = GameObject::CreateUnactivated("Interface", nullptr, &scene);
        root->AddComponent<Canvas>();
        root->AddComponent<EventSystem>();

        GameObject* title = GameObject::CreateUnactivated("Title", root->transform, &scene);
        // Anchored along the whole top edge and hung by its own top centre: as wide as the canvas,
        // 180 units high, starting 150 below the top.
        Place(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -150.0f}, {0.0f, 180.0f});
        Label(title, "Lilyvault", 120, {0.93f, 0.97f, 0.9f, 1.0f});

        GameObject* button = GameObject::CreateUnactivated("Button", root->transform, &scene);
        const glm::vec2 half(TEST_SCENE_BUTTON_HALF_SIZE[0], TEST_SCENE_BUTTON_HALF_SIZE[1]);
        // The centre is 114 above the bottom edge and the half height 66, so the button reaches
        // from 48 to 180.
        Place(button, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, TEST_SCENE_BUTTON_CENTER_Y},
              half * 2.0f);
        button->AddComponent<Image>()->SetColor(glm::vec4(Rgb(TEST_SCENE_BUTTON_COLOR), 1.0f));
        // Looks the survivor up at each click instead of capturing a pointer, so a click does
        // nothing when there is none.
        button->AddComponent<Button>()->OnClick().Add([] {
            if (Survivor* survivor = Survivor::instance.Get()) survivor->ButtonClicked();
        });
        GameObject* caption = GameObject::CreateUnactivated("Label", button->transform, &scene);
        // Anchored to the button's four corners with no size difference, so the caption covers the
        // button exactly.
        Place(caption, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        Label(caption, "Tap me", 60, {0.18f, 0.2f, 0.12f, 1.0f});
    },
};
// Adding or removing a builder means changing the constant in the header as well.
static_assert(std::size(BUILDERS) == TEST_SCENE_ROOTS);

class TestSceneJob final : public SceneLoadJob {
public:
    // Answers true only on the call after the last builder: ten calls build a root each and the
    // eleventh reports completion. Any further call returns true again without reading past the
    // array.
    bool Step(Scene& scene) override {
        if (next_ == std::size(BUILDERS)) return true;
        BUILDERS[next_++](scene);
        return false;
    }
    const std::string& Error() const override { return error_; }

private:
    std::size_t next_ = 0;
    std::string error_;  // building in code cannot fail
};

}  // namespace

// The build index and path are ignored. Every load gets a fresh job, so building starts again from
// the first root.
SceneLoaderFactory TestSceneLoader() {
    return [](int, const std::string&) { return std::make_unique<TestSceneJob>(); };
}

void BuildTestScene(App& app) {
    // The pond's pictures come from the image archive when it has them.
    EngineModules& modules = app.Modules();
    const Archive* images = modules.Images().get();
    // A null archive counts as lacking everything; testing it first keeps Has from being called on
    // null.
    auto lacks = [images](const char* name) { return !images || !images->Has(name); };
    SpriteLibrary& sprites = modules.Render().Sprites();
    if (lacks("lilypad")) {
        sprites.Add(DiscSprite("lilypad", static_cast<int>(LILYPAD_WIDTH * CODE_PIXELS_PER_UNIT),
                               Rgb(TEST_SCENE_LILYPAD_COLOR), {0.2f, 0.5f, 0.26f},
                               LILYPAD_NOTCH_DEGREES));
    }
    if (lacks("coin")) {
        sprites.Add(DiscSprite("coin", static_cast<int>(COIN_WIDTH * CODE_PIXELS_PER_UNIT),
                               {0.99f, 0.84f, 0.3f}, {0.8f, 0.55f, 0.12f}));
    }
    if (lacks("bubble")) {
        sprites.Add(
            DiscSprite("bubble", 32, {0.85f, 0.95f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 0.45f));
    }
    app.SetScenes({TEST_SCENE_PATH}, TestSceneLoader());
}

}  // namespace engine
