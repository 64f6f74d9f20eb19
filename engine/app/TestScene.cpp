#include "engine/app/TestScene.h"

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/DebugBox.h"
#include "engine/app/StateLog.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"

namespace engine {
namespace {

constexpr float TWO_PI = 6.28318531f;
constexpr float WHEEL_RADIUS = 2.2f;
constexpr int WHEEL_SPOKES = 4;

// Kept across loads; counts what happens to the scene.
class Survivor final : public Behaviour {
public:
    static inline Ref<Survivor> instance;

    void Awake() override {
        if (instance && instance.Get() != this) {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(*gameObject);
        SettingsStore& settings = SettingsStore::Main();
        const int runs = settings.GetInt(TEST_SCENE_RUNS_KEY);
        settings.SetInt(TEST_SCENE_RUNS_KEY, runs == INT_MAX ? runs : runs + 1);
    }
    void Start() override {
        if (instance.Get() == this) StartRoutine(CountSeconds());
    }
    void OnApplicationQuit() override { StateLog::Emit("state", "QUIT"); }

    void SceneLoaded() { StateLog::Emit("scene", ++loads_); }

private:
    Routine CountSeconds() {
        int seconds = 0;
        while (true) {
            co_await Seconds{1.0f};
            StateLog::Emit("counter", ++seconds);
        }
    }

    int loads_ = 0;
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

class Bob final : public Behaviour {
public:
    float amplitude = 0.6f;  // world units
    float period = 2.0f;     // scaled seconds
    float phase = 0.0f;      // of a period
    float spinDegreesPerSecond = 90.0f;

    void Start() override { origin_ = transform->LocalPosition(); }
    void Update() override {
        const float t = static_cast<float>(Time::time) / period + phase;
        transform->SetLocalPosition(origin_ +
                                    glm::vec3(0.0f, amplitude * std::sin(TWO_PI * t), 0.0f));
        transform->Rotate({0.0f, 0.0f, spinDegreesPerSecond * Time::deltaTime});
    }

private:
    glm::vec3 origin_{0.0f};
};

// Follows the pointer while it is held; bright while held, faint otherwise.
class PointerMarker final : public Behaviour {
public:
    void Awake() override { box_ = GetComponent<DebugBox>(); }
    void Update() override {
        if (Input::GetMouseButtonDown(0)) StateLog::Emit("pointer", "DOWN");
        const bool held = Input::GetMouseButton(0);
        if (held)
            transform->SetPosition(
                glm::vec3(DebugView::ScreenToWorld(Input::MousePosition()), 0.0f));
        if (Input::GetMouseButtonUp(0)) StateLog::Emit("pointer", "UP");
        if (box_) box_->color.a = held ? 1.0f : 0.3f;
    }

private:
    DebugBox* box_ = nullptr;  // on the same object: lives as long as this
};

GameObject* Box(const char* name, Transform* parent, Scene& scene, glm::vec3 position,
                glm::vec2 size, glm::vec4 color) {
    GameObject* object = GameObject::CreateUnactivated(name, parent, &scene);
    object->transform->SetLocalPosition(position);
    DebugBox* box = object->AddComponent<DebugBox>();
    box->size = size;
    box->color = color;
    return object;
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
        Box("Ground", nullptr, scene, {0.0f, -8.6f, 0.0f}, {10.8f, 0.8f},
            {0.2f, 0.45f, 0.3f, 1.0f});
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
            bob->phase = i / 3.0f;
            bob->spinDegreesPerSecond = 60.0f * (i + 1);
        }
    },
    [](Scene& scene) {
        GameObject* wheel = Box("Wheel", nullptr, scene, {0.0f, -3.5f, 0.0f}, {0.8f, 0.8f},
                                {0.6f, 0.4f, 0.9f, 1.0f});
        Bob* turn = wheel->AddComponent<Bob>();
        turn->amplitude = 0.0f;
        turn->spinDegreesPerSecond = -45.0f;
        for (int i = 0; i < WHEEL_SPOKES; ++i) {
            const float angle = TWO_PI * i / WHEEL_SPOKES;
            Box("Spoke", wheel->transform, scene,
                {WHEEL_RADIUS * std::cos(angle), WHEEL_RADIUS * std::sin(angle), 0.0f},
                {0.7f, 0.7f}, {0.95f, 0.5f, 0.75f, 1.0f});
        }
    },
    [](Scene& scene) {
        Box("Doomed", nullptr, scene, {0.0f, 6.5f, 0.0f}, {2.0f, 1.0f}, {0.9f, 0.25f, 0.25f, 1.0f})
            ->AddComponent<Doomed>();
    },
    [](Scene& scene) {
        Box("Marker", nullptr, scene, {0.0f, 0.0f, 0.0f}, {0.6f, 0.6f}, {1.0f, 1.0f, 1.0f, 0.3f})
            ->AddComponent<PointerMarker>();
    },
};

class TestSceneJob final : public SceneLoadJob {
public:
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

SceneLoaderFactory TestSceneLoader() {
    return [](int, const std::string&) { return std::make_unique<TestSceneJob>(); };
}

void BuildTestScene(App& app) {
    app.SetScenes({TEST_SCENE_PATH}, TestSceneLoader());
}

}  // namespace engine
