/*
 * Walks a built scene once, flattens its objects into one list, and checks that list against the
 * rules the game's own components depend on. Check looks up each component type in the list and
 * hands every match to the method with that type's rules, which adds one line of text for each
 * broken rule. The rules only read fields and starting states, and share nothing but the object
 * list, the file name and the growing list of problems. Some rules also look up a second type,
 * such as the pool rules, which ask the frogs and game managers for the names they use. An empty
 * result means no rule was broken.
 */
#include "tools/scenecheck/GameSceneRules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenBlur.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "game/core/Enums.h"
#include "game/core/Fader.h"
#include "game/core/GameManager.h"
#include "game/core/GoalLine.h"
#include "game/core/Moon.h"
#include "game/obstacles/Death.h"
#include "game/obstacles/Fish.h"
#include "game/obstacles/Wall.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"
#include "game/player/ParticleEnd.h"
#include "game/shop/IAPManger.h"
#include "game/shop/ScrollRectSnap.h"
#include "game/shop/SkinInfo.h"

namespace lily {
namespace {

// The pooled effects the game asks for by name.
constexpr const char* POOLED_EFFECTS[] = {"Frog_Fart_Effect", "Effect_Bounce", "Jump_Particle",
                                          "Effect_Getcoin"};

// Good for one check of one scene: it holds raw pointers to the scene's objects, so the scene must
// outlive it and keep its objects while Check runs.
class Rules {
public:
    // The scene reference itself is not kept. Objects added after construction are missed, because
    // the tree is walked only here.
    Rules(const engine::Scene& scene, std::string fileName) : fileName_(std::move(fileName)) {
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            Collect(*scene.Root(i));
    }

    // Messages come out grouped by component type in the order below, and within a type in scene
    // order. A type that the scene lacks adds no message, so its absence alone passes here.
    std::vector<std::string> Check() {
        for (GameManager* gm : Found<GameManager>())
            Controller(*gm);
        for (Moon* moon : Found<Moon>())
            MoonRules(*moon);
        for (CameraFollow* follow : Found<CameraFollow>())
            CameraRules(*follow);
        for (ObjectPoolManager* pools : Found<ObjectPoolManager>())
            PoolRules(*pools);
        for (Frog* frog : Found<Frog>())
            FrogRules(*frog);
        for (Wall* wall : Found<Wall>())
            WallRules(*wall);
        for (IAPManger* store : Found<IAPManger>())
            StoreRules(*store);
        for (ScrollRectSnap* carousel : Found<ScrollRectSnap>())
            CarouselRules(*carousel);
        // The trigger must be on the goal line's own object, since HasTrigger does not look at
        // children.
        for (GoalLine* goal : Found<GoalLine>())
            if (!HasTrigger(*goal->gameObject))
                Problem(*goal, "GoalLine", "", "needs a trigger collider for the frog to enter");
        for (Fader* fader : Found<Fader>())
            if (!fader->gameObject->GetComponent<engine::Image>())
                Problem(*fader, "Fader", "", "must sit on the full-screen image it fades");
        // The list is moved out rather than copied, so a second call on the same object would not
        // start from a known state.
        return std::move(problems_);
    }

private:
    // Adds a parent before its children, depth first, which fixes the order of the messages.
    // Nothing tests the active flag, so hidden panels and templates are collected and checked like
    // the rest.
    void Collect(engine::GameObject& object) {
        objects_.push_back(&object);
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            Collect(*object.Child(i));
    }
    // Gives one component of the type for each object that has it, in scene order. The lookup runs
    // through the whole object list on every call, which is affordable for a tool that checks a
    // scene once.
    template <class T>
    std::vector<T*> Found() const {
        std::vector<T*> out;
        for (engine::GameObject* object : objects_)
            if (T* component = object->GetComponent<T>()) out.push_back(component);
        return out;
    }

    // Builds one message from the file, the object path, the component type and, if given, the
    // field. For a moon at the root of a.json the line starts: a.json: object "Moon": Moon field
    // "coll": and then the reason. An empty field leaves out the field part, for rules about the
    // component as a whole.
    void Problem(const engine::Component& where, const char* type, const std::string& field,
                 const std::string& what) {
        std::string line = fileName_ + ": object \"" + where.gameObject->Path() + "\": " + type;
        if (!field.empty()) line += " field \"" + field + "\"";
        problems_.push_back(line + ": " + what);
    }

    // The size must match exactly, so a list that is too long is reported as well as one too
    // short. Empty references count as entries: two slots with one unset still make 2.
    template <class T>
    void Count(const engine::Component& where, const char* type, const char* field,
               const std::vector<T>& list, std::size_t expected) {
        if (list.size() != expected)
            Problem(where, type, field,
                    "holds " + std::to_string(list.size()) + " entries, " +
                        std::to_string(expected) + " needed");
    }
    // The starting state of a referenced object: shown or hidden at start.
    void StartsActive(const engine::Component& where, const char* type, const std::string& field,
                      const engine::GameObject* object, bool active, const char* why) {
        // Looks at the object's own flag, not at its parents, so an object that is itself active
        // passes even under a hidden parent. An unset reference passes without a message.
        if (object && object->ActiveSelf() != active)
            Problem(where, type, field,
                    std::string("must start ") + (active ? "active" : "inactive") + ": " + why);
    }
    // The cast accepts every collider shape derived from Collider2D. A collider that is switched
    // off still counts, because only its trigger setting is read.
    static bool HasTrigger(const engine::GameObject& object) {
        for (const auto& component : object.Components()) {
            const auto* collider = dynamic_cast<const engine::Collider2D*>(component.get());
            if (collider && collider->IsTrigger()) return true;
        }
        return false;
    }

    // Checks list sizes first, then what is shown at start, then where the blurs and the
    // background sit. The loops run over the actual sizes, so a list of the wrong length is still
    // checked entry by entry.
    void Controller(GameManager& gm) {
        const char* T = "GameManager";
        // This size and the next come from constants of the game, so a new sound type or interface
        // state that raises them makes a scene fail until its list gets the matching entry.
        Count(gm, T, "soundEffects", gm.soundEffects, SOUND_TYPE_COUNT);
        Count(gm, T, "toggleUI", gm.toggleUI, UI_STATE_COUNT);
        Count(gm, T, "progressBar", gm.progressBar, 2);
        Count(gm, T, "gameoverUI", gm.gameoverUI, 2);
        Count(gm, T, "gameoverTexts", gm.gameoverTexts, 2);
        Count(gm, T, "UICanvas_screenOverlayMessages", gm.UICanvas_screenOverlayMessages, 2);
        for (std::size_t i = 0; i < gm.toggleUI.size(); ++i) {
            // The position in toggleUI is the UIState value, so the one entry that must start
            // active is the one at MAINMENU. Every other entry must start inactive, and a list in
            // another order is reported.
            const bool lobby = i == static_cast<std::size_t>(UIState::MAINMENU);
            StartsActive(gm, T, "toggleUI[" + std::to_string(i) + "]", gm.toggleUI[i].Get(), lobby,
                         "the game opens on the main menu alone");
        }
        StartsActive(gm, T, "playObj", gm.playObj.Get(), false, "the lobby hides the play");
        StartsActive(gm, T, "noAdsButton", gm.noAdsButton.Get(), true,
                     "advertisements are on until No_Ads is bought");
        StartsActive(gm, T, "selectedImg_noAds", gm.selectedImg_noAds.Get(), false,
                     "the removed mark shows only once advertisements are removed");
        StartsActive(gm, T, "dieParticle", gm.dieParticle.Get(), false,
                     "it plays only where the frog dies");
        StartsActive(gm, T, "UICanvas_screenOverlay", gm.UICanvas_screenOverlay.Get(), false,
                     "no screen message is up at start");
        for (std::size_t i = 0; i < gm.UICanvas_screenOverlayMessages.size(); ++i)
            StartsActive(gm, T, "UICanvas_screenOverlayMessages[" + std::to_string(i) + "]",
                         gm.UICanvas_screenOverlayMessages[i].Get(), false,
                         "no screen message is up at start");
        // Two separate references are checked: UIcamBlur must be off at start, while blur below
        // must share its object with a camera. Either one left unset passes.
        if (const engine::ScreenBlur* blur = gm.UIcamBlur.Get(); blur && blur->Enabled())
            Problem(gm, T, "UIcamBlur", "must start switched off: a screen message switches it on");
        const engine::ScreenBlur* blur = gm.blur.Get();
        if (blur && !blur->gameObject->GetComponent<engine::Camera>())
            Problem(gm, T, "blur", "must be the game camera's blur");
        // Being some BackgroundScrollDown is not enough. CameraRules looks for the one on the
        // camera's object, so a reference to another object would leave the game manager and the
        // camera with different backgrounds.
        if (const BackgroundScrollDown* background = gm.bgScroll.Get();
            background && !background->gameObject->GetComponent<CameraFollow>())
            Problem(gm, T, "bgScroll",
                    "must be the BackgroundScrollDown beside the camera's CameraFollow");
    }

    // Card i shows skin i, the cards evenly spaced on the strip, each with its frog drawn by the
    // interface: the carousel and the purchases take the card of skin k to be card k.
    void CarouselRules(ScrollRectSnap& carousel) {
        const char* T = "ScrollRectSnap";
        Count(carousel, T, "buttons", carousel.buttons, GameManager::SKIN_MAX_COUNT);
        Count(carousel, T, "skinInfos", carousel.skinInfos, GameManager::SKIN_MAX_COUNT);
        // Only positions present in both lists are compared, so lists of different length cannot
        // be read past their end. Count has already reported the wrong length.
        const std::size_t cards = std::min(carousel.buttons.size(), carousel.skinInfos.size());
        float spacing = 0.0f;
        for (std::size_t i = 0; i < cards; ++i) {
            std::string at = std::to_string(i);
            // Makes the index text used in the messages, so i = 3 gives "[3]".
            at.insert(at.begin(), '[');
            at.push_back(']');
            const engine::RectTransform* card = carousel.buttons[i].Get();
            const SkinInfo* info = carousel.skinInfos[i].Get();
            // With either reference unset there is no pair to compare, and the card is passed over
            // without a message.
            if (!card || !info) continue;
            // The two lists are matched by position, so both entries must be on the same object.
            // Otherwise the card at this place would show one skin and carry the data of another.
            if (info->gameObject != card->gameObject)
                Problem(carousel, T, "skinInfos" + at, "must be the SkinInfo of buttons" + at);
            // The name must match in full: card 2 passes only with "FrogSkin_2".
            if (info->skinAsset != "FrogSkin_" + std::to_string(i))
                Problem(carousel, T, "skinInfos" + at,
                        "shows '" + info->skinAsset + "': card i shows skin i");
            const auto* figure =
                card->gameObject->GetComponentInChildren<engine::SkeletonRenderer>(true);
            if (!figure || !figure->gameObject->GetComponent<engine::SkeletonGraphic>())
                Problem(carousel, T, "buttons" + at,
                        "needs a frog: a SkeletonRenderer with a SkeletonGraphic beside it");
            if (i == 0) continue;
            const engine::RectTransform* before = carousel.buttons[i - 1].Get();
            if (!before) continue;
            const float step = card->AnchoredPosition().x - before->AnchoredPosition().x;
            // The step from card 0 to card 1 sets the spacing for the rest. With cards at x = 0,
            // 300, 600 and 890 the steps are 300, 300 and 290, so the last card is reported for
            // being 10 off.
            if (i == 1) spacing = step;
            // The small tolerance absorbs float rounding. The test for a step of zero or less is
            // needed as well, because cards stacked on one spot or running right to left can also
            // be evenly spaced.
            if (std::abs(step - spacing) > 0.01f || step <= 0.0f)
                Problem(carousel, T, "buttons" + at, "cards must be evenly spaced, left to right");
        }
        StartsActive(carousel, T, "blockingPanel", carousel.blockingPanel.Get(), false,
                     "it swallows touches only while a purchase animates");
    }

    void MoonRules(Moon& moon) {
        const char* T = "Moon";
        // The moon's own trigger, found at creation: off until the grow clip opens it.
        const auto* trigger = moon.gameObject->GetComponent<engine::CircleCollider2D>();
        // The order of the branches matters: a missing collider ends in the first one, so the
        // second can use the pointer. At most one message about the collider appears.
        if (!trigger || !trigger->IsTrigger()) {
            Problem(moon, T, "coll", "the moon needs a trigger CircleCollider2D of its own");
        } else if (trigger->Enabled()) {
            Problem(moon, T, "coll",
                    "must start switched off: the grow clip opens it for the frog, and a live "
                    "trigger swallows a frog that flies through the moon in play");
        }
        StartsActive(moon, T, "toggleUI", moon.toggleUI.Get(), false,
                     "the cleared view shows only once the ending fades it in");
        StartsActive(moon, T, "tutorial", moon.tutorial.Get(), false,
                     "the moon shows it while the frog waits, and only a hidden one");
        StartsActive(moon, T, "additionalUI", moon.additionalUI.Get(), false,
                     "the moon shows it while the frog waits, and only a hidden one");
        StartsActive(moon, T, "moonParticle", moon.moonParticle.Get(), false,
                     "it glitters from the frog's fall on");
        StartsActive(moon, T, "ringLight", moon.ringLight.Get(), false,
                     "it pulses only while the frog waits");
        for (std::size_t i = 0; i < moon.texts.size(); ++i) {
            const engine::Text* text = moon.texts[i].Get();
            // Compared with exactly 0, so even a faint starting alpha such as 0.01 is reported.
            if (text && text->Alpha() != 0.0f)
                Problem(moon, T, "texts[" + std::to_string(i) + "]",
                        "must start clear (alpha 0): the ending fades it in");
        }
    }

    // The camera and the background scroller are both looked up on the follower's own object. A
    // missing camera does not stop the later checks, but a missing scroller does.
    void CameraRules(CameraFollow& follow) {
        const char* T = "CameraFollow";
        if (!follow.gameObject->GetComponent<engine::Camera>())
            Problem(follow, T, "", "must sit on the game camera");
        const auto* background = follow.gameObject->GetComponent<BackgroundScrollDown>();
        if (!background) {
            Problem(follow, T, "",
                    "needs the BackgroundScrollDown on the same object: the camera leaves the "
                    "layers behind when a stage ends");
            // Everything below reads the scroller, so the method has to stop here when there is
            // none.
            return;
        }
        // The lobby's background: no decorations, the cloud body at its menu place.
        for (std::size_t i = 0; i < background->scrollObjectsByType.size(); ++i)
            StartsActive(*background, "BackgroundScrollDown",
                         "scrollObjectsByType[" + std::to_string(i) + "]",
                         background->scrollObjectsByType[i].Get(), false,
                         "the lobby shows no decorations; each stage brings its own");
        // Its depth follows the layer it rides on; up and across are what a player sees.
        const engine::Transform* cloud = background->cloudBody.Get();
        const glm::vec3 menu = BackgroundScrollDown::CLOUD_BODY_INIT_POS_MAIN;
        // Only x and y are compared, so a cloud at any depth passes. The tolerance is a thousandth
        // of a unit: at (0, -5.95) the cloud is 0.05 from the place named in the message and is
        // reported.
        if (cloud && glm::distance(glm::vec2(cloud->LocalPosition()), glm::vec2(menu)) > 1e-3f)
            Problem(*background, "BackgroundScrollDown", "cloudBody",
                    "must start at the lobby's place (0, -5.9)");
    }

    // Works in two passes: first each template is checked and its name noted, then the names the
    // game asks for are looked up among them. Each pool manager is judged alone, so a template
    // held by another one does not count.
    void PoolRules(ObjectPoolManager& pools) {
        const char* T = "ObjectPoolManager";
        std::set<std::string> names;
        for (std::size_t i = 0; i < pools.poolList.size(); ++i) {
            const engine::GameObject* source = pools.poolList[i].Get();
            if (!source) continue;
            const std::string field = "poolList[" + std::to_string(i) + "]";
            // The name is noted before the template is judged, so a template with a wrong setting
            // is reported for that setting and not also as missing.
            names.insert(source->name);
            StartsActive(pools, T, field, source, true,
                         "a copy made on an empty pool keeps the template's state");
            // Applies only to templates with a particle system on their own object. Both halves
            // are needed: the ParticleEnd component and the stop action of Callback, so one
            // without the other is reported.
            const auto* system = source->GetComponent<engine::ParticleSystem>();
            if (system && (!source->GetComponent<ParticleEnd>() ||
                           system->main.stopAction != engine::ParticleStopAction::Callback))
                Problem(pools, T, field,
                        "a pooled effect needs a ParticleEnd and a stop action of Callback, or "
                        "it never comes back");
        }
        // Starts with the fixed effect names, then adds the trail names of the frogs and the fish
        // names of the game managers. Those are read from the scene's components, so a name
        // changed there needs a template of the same name.
        std::vector<std::string> wanted(std::begin(POOLED_EFFECTS), std::end(POOLED_EFFECTS));
        for (Frog* frog : Found<Frog>())
            wanted.insert(wanted.end(), frog->SPECIAL_TRAIL_NAMES.begin(),
                          frog->SPECIAL_TRAIL_NAMES.end());
        for (GameManager* gm : Found<GameManager>()) {
            wanted.insert(wanted.end(), gm->fishNames.begin(), gm->fishNames.end());
            // Reports only templates that exist under a fish's name but lack the Fish component. A
            // fish with no template at all is left to the name check below.
            for (const std::string& fish : gm->fishNames)
                for (const engine::Ref<engine::GameObject>& ref : pools.poolList)
                    if (ref.Get() && ref.Get()->name == fish && !ref.Get()->GetComponent<Fish>())
                        Problem(pools, T, "poolList",
                                "the fish template \"" + fish + "\" needs a Fish component");
        }
        // Names must match exactly, including upper and lower case.
        for (const std::string& name : wanted)
            if (!names.count(name))
                Problem(pools, T, "poolList",
                        "has no template named \"" + name + "\", which the game asks for");
    }

    void FrogRules(Frog& frog) {
        const char* T = "Frog";
        for (std::size_t i = 0; i < frog.frogRenderer.size(); ++i) {
            const engine::Renderer* r = frog.frogRenderer[i].Get();
            // Only the renderer's own switch is read here. The frog's object may be active, as
            // long as nothing of it is drawn.
            if (r && r->Enabled())
                Problem(frog, T, "frogRenderer[" + std::to_string(i) + "]",
                        "must start switched off: the frog waits hidden in its egg");
        }
        StartsActive(frog, T, "pointer", frog.pointer.Get(), false, "it shows while aiming");
    }

    void StoreRules(IAPManger& store) {
        const char* T = "IAPManger";
        // A purchase delivered again at start is granted only once the grant is installed.
        for (const engine::GameObject* at = store.gameObject; at; at = at->Parent())
            if (!at->ActiveSelf())
                Problem(store, T, "",
                        "must be active from the start: its grants must be in "
                        "place before the store reports anything");
        if (!store.IAPProductPriceTexts_No_Ads.Get())
            Problem(store, T, "IAPProductPriceTexts_No_Ads", "must name the price label");
        // Holds pointers to the component's lists, so the labels are not copied, and pairs each
        // list with the field name its message needs.
        const std::pair<const char*, const std::vector<engine::Ref<engine::Text>>*> packs[] = {
            {"IAPProductPriceTexts_coin_s", &store.IAPProductPriceTexts_coin_s},
            {"IAPProductPriceTexts_coin_m", &store.IAPProductPriceTexts_coin_m},
            {"IAPProductPriceTexts_coin_l", &store.IAPProductPriceTexts_coin_l}};
        // One entry is enough for each pack. Only the length is checked here, unlike the single
        // No_Ads label above, whose reference itself must be set.
        for (const auto& [field, labels] : packs)
            if (labels->empty()) Problem(store, T, field, "must name at least one price label");
    }

    void WallRules(Wall& wall) {
        const char* T = "Wall";
        const auto* body = wall.gameObject->GetComponent<engine::RigidBody2D>();
        if (!body || body->BodyType() == engine::RigidBodyType2D::Dynamic)
            Problem(wall, T, "", "rides with the camera: it needs a kinematic RigidBody2D");
        // Below the view, a deadly area for a frog that falls out of sight.
        const engine::Camera* camera = nullptr;
        // If several cameras carry the tag, the last one in scene order is used. With none, the
        // pointer stays null, no child can qualify below, and the wall is reported.
        for (engine::Camera* c : Found<engine::Camera>())
            if (c->gameObject->CompareTag("MainCamera")) camera = c;
        bool lost = false;
        // Only direct children are looked at, and one child must meet every condition: a Death
        // component, a trigger on the same object, and a place below the view. The local height is
        // compared with the camera's size taken as half the view's height, so with a size of 5 a
        // child at y = -6 counts and one at exactly -5 does not.
        for (std::size_t i = 0; i < wall.gameObject->ChildCount(); ++i) {
            const engine::GameObject* child = wall.gameObject->Child(i);
            if (child->GetComponent<Death>() && HasTrigger(*child) && camera &&
                child->transform->LocalPosition().y < -camera->orthographicSize)
                lost = true;
        }
        if (!lost)
            Problem(wall, T, "",
                    "needs a Death trigger below the view among its children: the camera never "
                    "comes down, so a frog that falls out of sight is lost there");
    }

    std::string fileName_;
    std::vector<engine::GameObject*> objects_;
    std::vector<std::string> problems_;
};

}  // namespace

// The checker lives only for this call, so its pointers into the scene are gone when it returns,
// and the caller keeps plain text.
std::vector<std::string> CheckGameSceneRules(const engine::Scene& scene,
                                             const std::string& fileName) {
    return Rules(scene, fileName).Check();
}

}  // namespace lily
