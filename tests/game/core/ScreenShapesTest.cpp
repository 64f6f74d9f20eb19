// Every screen at the phone shapes players have, from 3:4 to 9:20 (720 x 1280, 1080 x 1920,
// 1440 x 2960, 1536 x 2048, 1080 x 2400), and in a landscape window: each button, text and image
// a player sees lies on the screen, and none covers another. And a contact sheet of the screens a
// player meets, reached the way a player reaches them, at every shape
// (build/transition-shots/screen_shapes/).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Text.h"
#include "tests/game/support/ContactSheet.h"
#include "tests/game/support/ScreenWidgets.h"
#include "tests/game/support/ShippedGame.h"

namespace {

struct Shape {
    int width, height;
};
constexpr Shape SHAPES[] = {{720, 1280}, {1080, 1920}, {1440, 2960}, {1536, 2048}, {1080, 2400}};
// And a desktop window turned landscape, where the portrait layout stands in the middle.
constexpr Shape LANDSCAPE{1920, 1080};

struct ScreenCase {
    const char* name;
    UIState ui;
    // Parts the screen shows at some moment, all shown at once here.
    std::vector<std::string> alsoShown;
};

// Where a screen's widgets are when they are not under its root: its message on the overlay.
std::string WidgetsRootOf(UIState ui) {
    return ui == UIState::BUYCOINS ? "OverlayCanvas/ScreenOverlay/BuyCoinsMessage" : "";
}

const std::vector<ScreenCase>& Screens() {
    static const std::vector<ScreenCase> screens = {
        {"main menu", UIState::MAINMENU, {}},
        {"in game", UIState::INGAME, {"Canvas/InGame/Hint", "Canvas/InGame/HoldHint"}},
        {"pause", UIState::PAUSE, {}},
        {"game over",
         UIState::GAMEOVER,
         {"Canvas/GameOver/ReviveOffer", "Canvas/GameOver/Continue"}},
        {"stage clear", UIState::STAGECLEAR, {"Canvas/StageClear/ClearedView"}},
        {"skins", UIState::SKIN, {}},
        {"shop", UIState::SHOP, {}},
        {"options", UIState::OPTION, {}},
        {"buy coins", UIState::BUYCOINS, {"OverlayCanvas/ScreenOverlay/BuyCoinsMessage"}},
        {"language", UIState::LANGUAGE, {}},
        {"credits", UIState::CREDIT, {}},
    };
    return screens;
}

class ScreenShapesTest : public gametest::ShippedGameTest {
protected:
    // Only this screen's root shown (as ShowUI switches them), with the parts it can show.
    void Show(const ScreenCase& screen) {
        for (std::size_t i = 0; i < gm->toggleUI.size(); ++i)
            gm->toggleUI[i].Get()->SetActive(static_cast<int>(i) == static_cast<int>(screen.ui));
        for (const std::string& path : screen.alsoShown) {
            engine::GameObject* part = Find(path);
            ASSERT_NE(part, nullptr) << path;
            // A screen message shows with its overlay.
            for (engine::Transform* t = part->transform; t; t = t->Parent())
                if (!t->gameObject->ActiveSelf()) t->gameObject->SetActive(true);
        }
        Frames(1);
    }
};

TEST_F(ScreenShapesTest, EveryScreenLiesOnEveryShapeWithNothingCovered) {
    std::vector<Shape> shapes(std::begin(SHAPES), std::end(SHAPES));
    shapes.push_back(LANDSCAPE);
    for (const Shape& shape : shapes) {
        Open(shape.width, shape.height);
        for (const ScreenCase& screen : Screens()) {
            Show(screen);
            const std::string elsewhere = WidgetsRootOf(screen.ui);
            engine::GameObject& root = elsewhere.empty()
                                           ? *gm->toggleUI[static_cast<int>(screen.ui)].Get()
                                           : *Find(elsewhere);
            const gametest::ScreenWidgets widgets(root, {shape.width, shape.height});
            EXPECT_GT(widgets.All().size(), 1u) << screen.name;
            for (const std::string& fault :
                 gametest::LayoutFaults(widgets, {shape.width, shape.height}))
                ADD_FAILURE() << shape.width << "x" << shape.height << ", " << screen.name << ": "
                              << fault;
            // Every text whole in its box, buttons' labels too.
            std::vector<engine::Text*> texts;
            root.GetComponentsInChildren(texts);
            for (engine::Text* text : texts)
                EXPECT_EQ(text->ShownText(), text->GetText())
                    << shape.width << "x" << shape.height << ", " << screen.name << ": "
                    << text->gameObject->Path() << " does not fit its box";
        }
    }
}

// The coin counter cut 123456 to "12345" and the stage count spilled over the menu's ring:
// counters shrink to their boxes and show every digit.
TEST_F(ScreenShapesTest, CountersShowEveryDigitInsideTheirBoxes) {
    Open();
    engine::Text* coins = gm->coinText.Get();
    engine::Text* stage = Find("Canvas/MainMenu/StageText")->GetComponent<engine::Text>();
    ASSERT_NE(coins, nullptr);
    for (int count : {7, 123456, 1000000, 2147483647}) {
        gm->GetCoin(count - gm->currCoin);
        Frames(1);
        EXPECT_EQ(coins->ShownText(), std::to_string(count));
        EXPECT_TRUE(coins->Layout().FitsBox(coins->Rect()->Size()))
            << count << " does not fit the counter";
    }
    for (int stageNumber : {1, 125, 9999}) {
        gm->currStage = stageNumber;
        gm->UpdateCurrStageProgress();
        Frames(1);
        EXPECT_EQ(stage->ShownText(), stage->GetText());
        EXPECT_TRUE(stage->Layout().FitsBox(stage->Rect()->Size()))
            << stage->GetText() << " does not fit the ring";
    }
}

// The credits name every library the game is built with and every font it draws with, each
// with its licence.
TEST_F(ScreenShapesTest, TheCreditsNameEveryLibraryAndFontWithItsLicence) {
    Open();
    const std::string credits =
        Find("Canvas/Credit/Licences")->GetComponent<engine::Text>()->GetText();
    for (const char* used :
         {"SDL2", "SDL2_image", "SDL2_ttf", "Box2D", "OpenAL Soft", "libzip", "nlohmann/json",
          "GLM", "FreeType", "fontconfig", "libpng", "zlib", "DejaVu Sans", "WenQuanYi Micro Hei"})
        EXPECT_NE(credits.find(used), std::string::npos) << used << " is not credited";
    std::size_t lines = 0;
    for (std::size_t at = 0; at != std::string::npos; at = credits.find('\n', at + 1)) {
        const std::size_t end = credits.find('\n', at + 1);
        const std::string line = credits.substr(at ? at + 1 : 0, end - (at ? at + 1 : 0));
        EXPECT_NE(line.find(": "), std::string::npos) << "no licence on the line " << line;
        ++lines;
    }
    EXPECT_GE(lines, 10u);
}

// The screens of the sheet, left to right, as the README lists them.
class ScreenSheetTest : public gametest::ShippedGameTest {
protected:
    static constexpr int THUMB_HEIGHT = 480;

    void Picture(const std::string& name) {
        const std::vector<std::uint8_t> rgba = Scene().Pixels();
        sheet_.Add(rgba, width_, height_);
        engine::WritePng(folder_ + "/" + name + ".png", width_, height_, rgba.data(), nullptr);
    }
    void TapAndWait(const std::string& path, int frames) {
        ASSERT_TRUE(Tap(path)) << path;
        Frames(frames);
    }
    // The frog thrown up into a deadly piece at this share of the way to the goal.
    void DieAt(float share) {
        FlyIntoDeathAt(share);
        ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::GAMEOVER; }, SECOND));
        ASSERT_TRUE(RunUntil(
            [&] {
                const engine::Button* retry = gm->continueButton.Get();
                return retry && retry->Enabled() && retry->IsInteractable();
            },
            6 * SECOND));
        Frames(SECOND / 4);
    }
    void StartShape(int width, int height) {
        width_ = width;
        height_ = height;
        folder_ = std::string(LILY_SHOTS_DIR) + "/screen_shapes/" + std::to_string(width) + "x" +
                  std::to_string(height);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        sheet_.StartRow();
        gametest::RemoveSaveFiles();  // every row from the first stage
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        Open(width, height);
        Frames(2 * SECOND);
    }

    gametest::ContactSheet sheet_{THUMB_HEIGHT};
    std::string folder_;
    int width_ = 0, height_ = 0;
};

TEST_F(ScreenSheetTest, EveryScreenAtEveryShapeOnOneSheet) {
    for (const Shape& shape : SHAPES) {
        StartShape(shape.width, shape.height);
        Picture("1_main_menu");
        TapAndWait("Canvas/MainMenu/SkinButton", SECOND);
        Picture("7_skins");
        TapAndWait("Canvas/Skin/BackButton", SECOND);
        TapAndWait("Canvas/MainMenu/ShopButton", SECOND);
        Picture("8_shop");
        TapAndWait("Canvas/Shop/BackButton", SECOND);
        TapAndWait("Canvas/MainMenu/OptionButton", SECOND);
        Picture("9_options");
        TapAndWait("Canvas/Option/BackButton", SECOND);

        PlayFromTheLobby();
        ThrowIntoPlay();
        Frames(SECOND * 2 / 3);
        Picture("2_play");
        TapAndWait(gametest::paths::PAUSE_BUTTON, SECOND / 2);
        Picture("6_pause");
        TapAndWait("Canvas/Pause/Panel/ResumeButton", SECOND);

        DieAt(0.4f);
        Picture("4_game_over_with_the_offer");
        TapAndWait(gametest::paths::RETRY_BUTTON, 2 * SECOND);
        ThrowIntoPlay();
        DieAt(0.1f);
        Picture("5_game_over");
        TapAndWait(gametest::paths::RETRY_BUTTON, 2 * SECOND);

        ThrowIntoPlay();
        CrossTheGoal();
        ASSERT_TRUE(RunUntil([&] { return ContinueUsable(); }, 20 * SECOND));
        Frames(SECOND / 4);
        Picture("3_stage_clear");
    }
    EXPECT_TRUE(sheet_.Write(std::string(LILY_SHOTS_DIR) + "/screen_shapes/sheet.png"));
}

}  // namespace
