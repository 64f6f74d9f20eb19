#pragma once
// SplashScene: the logo at start. It brightens from black, stays, darkens again; then the game
// scene loads in the background behind a black cover, which fades away once the game's main
// menu is ready. The splash object survives the scene change for that last fade and then
// removes itself.
//
// Scene data: `black` (the full-screen cover) and `logo`, both images; the object holding this
// component should hold them too, so they survive the scene change with it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class FieldVisitor;
class Image;
struct AsyncOperation;
}  // namespace engine

class SplashScene final : public engine::Behaviour {
public:
    static constexpr int GAME_SCENE_INDEX = 1;

    engine::Ref<engine::Image> black;
    engine::Ref<engine::Image> logo;
    float fadeInDuration = 0.4f;  // seconds of game time
    float showLogoDuration = 2.0f;
    float fadeOutDuration = 0.4f;  // the logo's darkening, and later the cover's fade

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine Show();
};
