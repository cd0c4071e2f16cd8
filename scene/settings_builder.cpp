/*
 * Builds the settings panel from SettingsMenu::Rows(): a caption, a value and two step buttons for
 * each row, then a back button. The step buttons pass their row's index to the menu, and
 * valueTexts is filled in the same order. The panel starts inactive; the menu holds a pointer to
 * it.
 */
#include "scene/settings_builder.h"

#include "flow/settings_menu.h"
#include "scene/ui_kit.h"

namespace skyswing {

using ui::Place;

namespace {

// Above every other screen: it opens over the menu and the pause panel alike.
constexpr int kOrder = 90;
// Row i sits at 100 + 50 * i: row 0 at 100, row 3 at 250. The controls are 44 high, which leaves 6
// between rows.
constexpr float kRowHeight = 50;
constexpr float kFirstRow = 100;

}  // namespace

SettingsMenu& BuildSettings(platform::Scene& s, platform::GameObject& canvas) {
    // The menu sits on a holder of its own, not on the panel, so switching the panel off leaves
    // the menu's object active.
    auto& holder = s.CreateObject("Settings", &canvas);
    auto& menu = holder.AddComponent<SettingsMenu>();

    auto& root = ui::FullScreen(s, &canvas, "SettingsPanel");
    auto& dim = ui::AddImage(root, "", {0.03f, 0.01f, 0.08f, 0.8f}, kOrder);
    dim.raycastTarget = true;
    root.AddComponent<platform::UIButton>();  // presses on the dimmed screens behind go nowhere
    auto& panel = ui::Panel(s, &root, "SettingsBox", {{0.5f, 0.5f}, {}, {820, 700}});
    ui::AddImage(panel, "ui/panel", {1, 1, 1, 0.95f}, kOrder + 1);
    ui::Label(s, &panel, "SettingsTitle", {{0.5f, 0}, {0, 20}, {700, 64}}, 50, ui::kBlue, "SETTINGS", kOrder + 2);

    const auto& rows = SettingsMenu::Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const float y = kFirstRow + kRowHeight * static_cast<float>(i);
        auto& caption = ui::Label(s, &panel, row.name + "Caption", {{0, 0}, {50, y}, {400, 44}}, 28, ui::kWhite,
                                  row.caption, kOrder + 2);
        caption.align = platform::TextAlign::Left;
        ui::Control(s, &panel, row.name + "Down", {{1, 0}, {-250, y}, {64, 44}}, "ui/button", "<",
                    [&menu, i] { menu.Step(i, -1); }, kOrder + 3);
        // Starts with the text for a default GameSettings. One label is pushed per row, so a
        // label's index is its row's index.
        menu.valueTexts.push_back(&ui::Label(s, &panel, row.name + "Value", {{1, 0}, {-110, y}, {130, 44}}, 30,
                                             ui::kGreen, row.show(GameSettings{}), kOrder + 2));
        ui::Control(s, &panel, row.name + "Up", {{1, 0}, {-40, y}, {64, 44}}, "ui/button", ">",
                    [&menu, i] { menu.Step(i, +1); }, kOrder + 3);
    }
    auto& back = ui::Control(s, &panel, "SettingsBackButton", {{0.5f, 1}, {0, -24}, {240, 70}}, "ui/button", "BACK",
                             [&menu] { menu.Close(); }, kOrder + 3);
    ui::Hint(s, back, "ESC", "B");

    menu.panel = &root;
    root.SetActive(false);
    return menu;
}

}  // namespace skyswing
