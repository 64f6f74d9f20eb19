/*
 * Checks how taps and rays find their way through an interface, what a button does with them, and
 * which actions a click runs. The tests build a small scene, press, move and release at canvas
 * points turned into screen points, then compare the names gathered in ui.clicks with the expected
 * ones. The click action tests put a counting component behind a button and mix actions given as
 * data with actions given as code. The raycast tests leave out the buttons and ask the event
 * system directly what lies under a point. A press and its release are separate steps, so state
 * may be changed between them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/ComponentRegistry.h"
#include "tests/engine/ui/UiTestSupport.h"

using uitest::Place;
using uitest::UiScene;

namespace {

// Buttons given this same rectangle cover each other completely, so their order and state decide
// which one is clicked, not the place of the tap.
const Place MIDDLE = Place::Centered({0.0f, 0.0f}, {300.0f, 200.0f});

TEST(EventRouting, AClickReachesOnlyTheTopmostTarget) {
    struct Case {
        const char* what;
        std::function<void(UiScene&, engine::Button* under, engine::Button* over)> arrange;
        // Names of the buttons expected to be clicked. An empty list means that the tap was
        // swallowed: it did not fall through to the button below.
        std::vector<std::string> clicked;
    };
    // The cases separate two things: a top button that cannot be used still stops the tap as long
    // as its image can be hit, while one that is inactive or ignores rays lets it through to
    // Under.
    const std::vector<Case> cases = {
        {"both interactable", [](UiScene&, engine::Button*, engine::Button*) {}, {"Over"}},
        {"top not interactable",
         [](UiScene&, engine::Button*, engine::Button* over) { over->SetInteractable(false); },
         {}},
        {"top button component disabled",
         [](UiScene&, engine::Button*, engine::Button* over) { over->SetEnabled(false); },
         {}},
        {"top object inactive",
         [](UiScene&, engine::Button*, engine::Button* over) {
             // Deactivating the object takes its image out of the raycast as well. Disabling just
             // the button component, as in the case before, leaves the image there to stop the
             // tap.
             over->gameObject->SetActive(false);
         },
         {"Under"}},
        {"top moved first among its siblings",
         [](UiScene&, engine::Button*, engine::Button* over) {
             // Over is created second and so lies on top. As first sibling it falls behind Under.
             over->transform->SetAsFirstSibling();
         },
         {"Under"}},
        {"full-screen panel above both",
         [](UiScene& ui, engine::Button*, engine::Button*) {
             // The panel is created after both buttons and lies above them. Its colour has zero
             // alpha, yet it blocks: being invisible does not let a tap through.
             ui.Panel("Blocker", nullptr, Place::Stretch(), glm::vec4(0.0f));
         },
         {}},
        {"panel that is not a raycast target",
         [](UiScene& ui, engine::Button*, engine::Button*) {
             ui.Panel("Glass", nullptr, Place::Stretch())->SetRaycastTarget(false);
         },
         {"Over"}},
        {"panel on a canvas sorted above",
         [](UiScene& ui, engine::Button*, engine::Button*) {
             auto* overlay = engine::GameObject::Create("Overlay")->AddComponent<engine::Canvas>();
             // The higher sorting order puts everything on this canvas in front of the buttons, so
             // even its transparent panel takes the tap.
             overlay->SetSortingOrder(5);
             ui.Panel("Fader", overlay->transform, Place::Stretch(), glm::vec4(0.0f));
         },
         {}},
        {"button whose own image ignores rays, over a button",
         [](UiScene&, engine::Button*, engine::Button* over) {
             over->TargetGraphic()->SetRaycastTarget(false);
         },
         {"Under"}},
    };
    for (const Case& c : cases) {
        UiScene ui;
        engine::Button* under = ui.MakeButton("Under", nullptr, MIDDLE);
        engine::Button* over = ui.MakeButton("Over", nullptr, MIDDLE);
        c.arrange(ui, under, over);
        ui.Tap(ui.Screen({0.0f, 0.0f}));
        EXPECT_EQ(ui.clicks, c.clicked) << c.what;
    }
}

TEST(EventRouting, ADisabledOrInactiveEventSystemRoutesNothing) {
    UiScene ui;
    ui.MakeButton("Play", nullptr, MIDDLE);
    const glm::vec2 at = ui.Screen({0.0f, 0.0f});

    // The event system is switched off in two ways, by its component and by its object. Neither
    // tap may be clicked, then or after it is switched on again.
    ui.events->SetEnabled(false);
    ui.Tap(at);
    ui.events->SetEnabled(true);
    ui.events->gameObject->SetActive(false);
    ui.Tap(at);
    EXPECT_TRUE(ui.clicks.empty());

    ui.events->gameObject->SetActive(true);
    ui.Tap(at);
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"Play"});

    // Switched off between press and release: the press is dropped, not clicked later.
    ui.Press(at);
    ui.events->gameObject->SetActive(false);
    ui.Release();
    ui.events->gameObject->SetActive(true);
    // A frame after switching on again gives a press that was held back the chance to turn up. The
    // count must stay at the one click made earlier.
    ui.Frame();
    EXPECT_EQ(ui.clicks.size(), 1u);
}

TEST(EventRouting, PressAndReleaseMustBothBeOnTheButton) {
    UiScene ui;
    // Play covers x from -300 to -100 and Shop from 100 to 300, so a move from one to the other
    // leaves the first button completely.
    engine::Button* play = ui.MakeButton("Play", nullptr, Place::Centered({-200, 0}, {200, 200}));
    ui.MakeButton("Shop", nullptr, Place::Centered({200, 0}, {200, 200}));

    ui.Press(ui.Screen({-200, 0}));
    EXPECT_TRUE(play->IsPressed());
    ui.MoveTo(ui.Screen({200, 0}));
    // The release ends the press without clicking either button: Shop was not pressed, and Play
    // was not released on.
    ui.Release();
    EXPECT_TRUE(ui.clicks.empty()) << "released on another button";
    EXPECT_FALSE(play->IsPressed());

    ui.Press(ui.Screen({-200, 0}));
    ui.MoveTo(ui.Screen({200, 0}));
    // The point (-180, 20) is still inside Play but is not where the press began. The release has
    // to hit the same button, not the same spot.
    ui.MoveTo(ui.Screen({-180, 20}));
    ui.Release();
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"Play"}) << "wandered off and came back";
}

TEST(EventRouting, ButtonsIgnoreClicksUntilInteractableAndEnabled) {
    UiScene ui;
    engine::Button* button = ui.MakeButton("Continue", nullptr, MIDDLE);
    const glm::vec2 at = ui.Screen({0.0f, 0.0f});
    button->SetEnabled(false);
    ui.Tap(at);
    button->SetEnabled(true);
    button->SetInteractable(false);
    ui.Tap(at);
    // A click made from code is held to the same rule as a tap and does nothing while the button
    // is not interactable.
    button->Click();
    EXPECT_TRUE(ui.clicks.empty());
    button->SetInteractable(true);
    ui.Tap(at);
    // Just the last of the three taps counts. The ignored ones are not saved up and delivered once
    // the button works.
    EXPECT_EQ(ui.clicks.size(), 1u);
}

TEST(EventRouting, TintFollowsPressInteractableAndEnabled) {
    UiScene ui;
    engine::Button* button = ui.MakeButton("Buy", nullptr, MIDDLE);
    // The three colours differ from each other, so the tint alone tells which state the button
    // shows.
    const glm::vec4 normal(1.0f), pressed(0.5f, 0.5f, 0.5f, 1.0f), disabled(1.0f, 0.0f, 0.0f, 0.5f);
    button->SetColors(normal, pressed, disabled);
    engine::Graphic* graphic = button->TargetGraphic();

    ui.Press(ui.Screen({0.0f, 0.0f}));
    EXPECT_EQ(graphic->Tint(), pressed);
    ui.Release();
    EXPECT_EQ(graphic->Tint(), normal);
    button->SetInteractable(false);
    EXPECT_EQ(graphic->Tint(), disabled);
    ui.Press(ui.Screen({0.0f, 0.0f}));
    EXPECT_EQ(graphic->Tint(), disabled) << "a button that cannot be pressed does not look pressed";
    // The pointer is let go before the button is made interactable again, so the checks below
    // start with no press going on.
    ui.Release();
    button->SetInteractable(true);
    button->SetEnabled(false);
    EXPECT_EQ(graphic->Tint(), disabled) << "a switched-off button takes no touch and looks it";
    button->SetEnabled(true);
    EXPECT_EQ(graphic->Tint(), normal);
}

// A component whose methods buttons in data can name.
class Counter : public engine::Behaviour {
public:
    void Bump() { ++bumps; }
    void Add(int amount) { total += amount; }
    int bumps = 0;
    int total = 0;
};

// Both names must match the component and method strings of the click actions below. Each test
// that needs them registers for itself, so neither depends on the other having run first.
void RegisterCounter() {
    engine::ComponentRegistry::Global().Register<Counter>("TestCounter");
    engine::ClickActionMethods::Register<Counter>("TestCounter", "Bump", &Counter::Bump);
    engine::ClickActionMethods::Register<Counter>("TestCounter", "Add", &Counter::Add);
}

TEST(ClickActions, AddRemoveAndReplaceDecideWhatRuns) {
    RegisterCounter();
    UiScene ui;
    engine::Button* button = ui.MakeButton("Buy", nullptr, MIDDLE);
    auto* counter = engine::GameObject::Create("GameManager")->AddComponent<Counter>();
    engine::ClickAction bump;
    bump.target = counter->gameObject;
    bump.component = "TestCounter";
    bump.method = "Bump";
    // The copy keeps the target and component of bump. The method and the argument are all that
    // differ.
    engine::ClickAction add = bump;
    add.method = "Add";
    add.argument = engine::ClickAction::Argument::Int;
    add.intValue = 60;
    // This assigns the whole list of data actions. The action that fills ui.clicks is not in it
    // and keeps running until Replace.
    button->OnClick().DataActions() = {bump, add};

    std::vector<std::string> order;
    // Add returns the number by which Remove finds the action again.
    const int first = button->OnClick().Add([&] { order.push_back("first"); });
    button->OnClick().Add([&] { order.push_back("second"); });
    const glm::vec2 at = ui.Screen({0.0f, 0.0f});
    ui.Tap(at);
    EXPECT_EQ(counter->bumps, 1);
    EXPECT_EQ(counter->total, 60);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    EXPECT_TRUE(button->OnClick().Remove(first));
    // Removing the same number twice is harmless and reports false the second time.
    EXPECT_FALSE(button->OnClick().Remove(first));
    ui.Tap(at);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "second"}));

    // Replace: data actions and code actions alike give way to the one new action.
    button->OnClick().Replace([&] { order.push_back("select"); });
    // The list is emptied so that old names cannot hide the result: the recording of clicks was
    // itself an action of the button, and Replace dropped it too.
    ui.clicks.clear();
    ui.Tap(at);
    EXPECT_EQ(order.back(), "select");
    EXPECT_EQ(order.size(), 4u);
    // The first two taps bumped the counter once each. The third ran just the new action, so the
    // count stays at 2.
    EXPECT_EQ(counter->bumps, 2);
    EXPECT_TRUE(ui.clicks.empty());
    EXPECT_EQ(button->OnClick().Count(), 1u);
}

TEST(ClickActions, ADataActionThatCannotRunIsLoggedAndTheRestStillRun) {
    RegisterCounter();
    UiScene ui;
    engine::Button* button = ui.MakeButton("Options", nullptr, MIDDLE);
    engine::GameObject* menu = engine::GameObject::Create("Menu");
    struct Case {
        std::string component, method;
        engine::ClickAction::Argument argument;
        const char* mentions;
    };
    // Each row fails in its own way, in this order: a method that was not registered, an argument
    // of the wrong kind, a component the target lacks, and an unknown method of the object itself.
    // The last field is a piece of the expected message.
    const std::vector<Case> broken = {
        {"TestCounter", "Vanish", engine::ClickAction::Argument::None, "registered"},
        {"TestCounter", "Add", engine::ClickAction::Argument::Bool, "takes int"},
        {"TestCounter", "Bump", engine::ClickAction::Argument::None, "has no TestCounter"},
        {"GameObject", "Explode", engine::ClickAction::Argument::None, "GameObject"},
    };
    for (const Case& c : broken) {
        engine::ClickAction action;
        action.target = menu;
        action.component = c.component;
        action.method = c.method;
        action.argument = c.argument;
        button->OnClick().DataActions().push_back(action);
    }
    // This working action is pushed after the broken ones, so the menu can be hidden only if the
    // failures before it did not end the run. The component name "GameObject" addresses the target
    // itself.
    engine::ClickAction hide;
    hide.target = menu;
    hide.component = "GameObject";
    hide.method = "SetActive";
    hide.argument = engine::ClickAction::Argument::Bool;
    hide.boolValue = false;
    button->OnClick().DataActions().push_back(hide);

    uitest::LogCapture log;
    ui.Tap(ui.Screen({0.0f, 0.0f}));
    // One line is expected for each broken action and none for the working one. The check stops
    // the test on a mismatch because the loop below indexes the lines by case.
    ASSERT_EQ(log.lines.size(), broken.size());
    for (std::size_t i = 0; i < broken.size(); ++i) {
        EXPECT_NE(log.lines[i].find("Canvas/Options"), std::string::npos) << log.lines[i];
        EXPECT_NE(log.lines[i].find(broken[i].mentions), std::string::npos) << log.lines[i];
    }
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_EQ(ui.clicks.size(), 1u);
}

TEST(Raycast, NamesAndDepthsAreWhatTheHierarchySays) {
    UiScene ui;
    engine::Image* skin = ui.Panel("Skin", nullptr, Place::Stretch());
    engine::Image* card = ui.Panel("Card", skin->transform, Place::Centered({0, 0}, {400, 600}));
    ui.Panel("Lock", card->transform, Place::Centered({0, 0}, {100, 100}));
    // The label covers y from -290 to -210, inside the card, which reaches from -300 to 300, and
    // clear of the lock, which ends at -50.
    auto* label = ui.Node("Name", card->transform, Place::Centered({0, -250}, {400, 80}))
                      ->AddComponent<engine::Text>();
    label->SetText("Frog");

    struct Expect {
        const char* where;
        glm::vec2 at;
        std::vector<std::pair<std::string, int>> hits;  // topmost first
    };
    // The depth counts levels below the canvas: Skin 1, Card 2, and Lock and Name 3 as children of
    // the card. The point (0, 500) lies above the card's top edge at 300, so the skin alone is
    // hit.
    const std::vector<Expect> table = {
        {"lock on the card", {0, 0}, {{"Lock", 3}, {"Card", 2}, {"Skin", 1}}},
        {"label on the card", {0, -250}, {{"Name", 3}, {"Card", 2}, {"Skin", 1}}},
        {"bare background", {0, 500}, {{"Skin", 1}}},
    };
    // The vector is reused for all the casts here. The expected lists hold only if RaycastAll
    // replaces what an earlier call left in it.
    std::vector<engine::RaycastHit> hits;
    for (const Expect& e : table) {
        ui.events->RaycastAll(ui.Screen(e.at), hits);
        std::vector<std::pair<std::string, int>> got;
        for (const auto& hit : hits)
            got.emplace_back(hit.Name(), hit.depth);
        EXPECT_EQ(got, e.hits) << e.where;
    }

    // What is not a raycast target, or not shown, is not hit.
    label->SetRaycastTarget(false);
    // This disables the card's image, not its object, so its children stay active. At the probed
    // point the label is the one child, and it ignores rays by now.
    card->SetEnabled(false);
    ui.events->RaycastAll(ui.Screen({0, -250}), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Name(), "Skin");

    // With the screen hidden nothing is left to hit.
    skin->gameObject->SetActive(false);
    ui.events->RaycastAll(ui.Screen({0, 0}), hits);
    EXPECT_TRUE(hits.empty());
}

TEST(Raycast, FollowsRotationAndScaleOfTheElements) {
    UiScene ui;
    // Lying flat the bar covers y from -20 to 20, so the ray at 150 misses it.
    engine::Image* bar = ui.Panel("Bar", nullptr, Place::Centered({0, 0}, {400, 40}));
    std::vector<engine::RaycastHit> hits;
    ui.events->RaycastAll(ui.Screen({0, 150}), hits);
    EXPECT_TRUE(hits.empty());
    bar->transform->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    ui.events->RaycastAll(ui.Screen({0, 150}), hits);
    EXPECT_EQ(hits.size(), 1u) << "standing upright it reaches 200 units up";
    // The scale works along the bar's own length, which now points up: 400 times 0.5 is 200, or
    // 100 to each side of the centre, short of 150.
    bar->transform->SetLocalScale({0.5f, 1.0f, 1.0f});
    ui.events->RaycastAll(ui.Screen({0, 150}), hits);
    EXPECT_TRUE(hits.empty()) << "half as long it reaches only 100";
}

}  // namespace
