/*
 * Lays out two lists of best runs and hands their labels to a TopRunsBoard. BuildTopRuns creates
 * the board, and BuildList makes each panel and stores pointers to its title, empty notice and row
 * cells in the board's own List. All texts start blank, so nothing but the panels shows until they
 * are filled.
 */
#include "scene/top_runs_builder.h"

#include "flow/top_runs_board.h"
#include "scene/ui_kit.h"

namespace skyswing {

using platform::TextAlign;
using ui::Place;

namespace {

constexpr int kOrder = 58;  // under the menu's controls
constexpr float kWidth = 310, kHeight = 370;
// Ten rows below the title end at 50 + 10 * 30 = 350, inside the height of 370; more rows would
// need a taller panel.
constexpr float kTitleHeight = 50, kRowHeight = 30;
constexpr platform::Color kDateColour{0.78f, 0.74f, 0.92f, 1};

// The x is the cell's left edge whatever the alignment, because the anchor is also the pivot. A
// right-aligned rank at 18 with width 24 therefore ends at 42, just before the score at 44.
platform::Text& Cell(platform::Scene& s, platform::GameObject& row, const std::string& name, float x, float width,
                     int size, platform::Color colour, TextAlign align) {
    auto& t = ui::Label(s, &row, name, {{0, 0.5f}, {x, 0}, {width, kRowHeight}}, size, colour, "", kOrder + 2);
    t.align = align;
    return t;
}

// Rows are appended in order from the top, so the list passed in must have none yet.
void BuildList(platform::Scene& s, platform::GameObject& parent, const std::string& name, platform::Vec2 anchor,
               platform::Vec2 position, platform::Color titleColour, TopRunsBoard::List& list) {
    auto& panel = ui::Panel(s, &parent, name, {anchor, position, {kWidth, kHeight}});
    ui::AddImage(panel, "ui/panel", {1, 1, 1, 0.82f}, kOrder);
    list.panel = &panel;
    list.title = &ui::Label(s, &panel, name + "Title", {{0.5f, 0}, {0, 14}, {kWidth - 20, 34}}, 24, titleColour, "",
                            kOrder + 1);
    // This notice lies at 80, the place of the second row.
    list.empty = &ui::Label(s, &panel, name + "Empty", {{0.5f, 0}, {0, kTitleHeight + kRowHeight}, {kWidth, kRowHeight}},
                            20, ui::kWhite, "", kOrder + 1);
    for (std::size_t i = 0; i < kTopRunsPerSeed; ++i) {
        const float y = kTitleHeight + kRowHeight * static_cast<float>(i);
        auto& row = ui::Panel(s, &panel, name + "Row" + std::to_string(i + 1), {{0, 0}, {0, y}, {kWidth, kRowHeight}});
        TopRunsBoard::Row cells;
        cells.rank = &Cell(s, row, row.name() + "Rank", 18, 24, 17, ui::kBlue, TextAlign::Right);
        cells.score = &Cell(s, row, row.name() + "Score", 44, 72, 21, ui::kWhite, TextAlign::Right);
        cells.date = &Cell(s, row, row.name() + "Date", 124, 110, 16, kDateColour, TextAlign::Left);
        cells.mark = &Cell(s, row, row.name() + "Mark", 234, 58, 16, ui::kPink, TextAlign::Right);
        list.rows.push_back(cells);
    }
}

}  // namespace

TopRunsBoard& BuildTopRuns(platform::Scene& s, platform::GameObject& menuControls) {
    auto& board = s.CreateObject("TopRuns").AddComponent<TopRunsBoard>();
    // The SHOP button ends 106 pixels down, so a list starting at 124 clears it.
    BuildList(s, menuControls, "TodayRuns", {0, 0}, {24, 124}, ui::kGreen, board.today);
    // Anchor and pivot are at the right here, so the negative x mirrors the left list's margin of
    // 24.
    BuildList(s, menuControls, "SeedRuns", {1, 0}, {-24, 124}, ui::kBlue, board.current);
    return board;
}

}  // namespace skyswing
