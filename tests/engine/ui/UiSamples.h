#pragma once
// One line of interface text in each of the game's eleven languages, with every script and
// the accented letters they use; shared by the text tests and the interface benchmark.

#include <array>
#include <string_view>

namespace uitest {

struct SampleLine {
    std::string_view language;
    std::string_view text;
};

inline constexpr std::array<SampleLine, 11> SAMPLE_LINES = {{
    {"ENGLISH", "Choose your frog and jump to the moon!"},
    {"KOREAN", "개구리를 골라 달까지 뛰어오르세요!"},
    {"JAPANESE", "カエルを選んで、月までジャンプしよう！"},
    {"S_CHINESE", "选择你的青蛙，跳到月亮上！"},
    {"T_CHINESE", "選擇你的青蛙，跳到月亮上！"},
    {"FRENCH", "Choisissez votre grenouille : ça, élan, où, Noël, cœur !"},
    {"SPANISH", "¡Elige tu rana y salta a la luna! ¿Año, pingüino, acción?"},
    {"PORTUGUESE", "Escolha o seu sapo: coração, ação, pão, você, à lua!"},
    {"GERMAN", "Wähle deinen Frosch und spring zum Mond – Größe, Übung, Spaß!"},
    {"ITALIAN", "Scegli la tua rana e salta sulla luna: perché, città, più!"},
    {"RUSSIAN", "Выбери лягушку и прыгни до Луны! Ёжик, щука, подъём."},
}};

}  // namespace uitest
