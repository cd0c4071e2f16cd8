/*
 * Loads the saved run table, tracks the lowest game speed while a run is alive, and ranks a
 * finished run under the seed played. OnLoad fills the table before Start shows it. Enter writes
 * the file and redraws only when the table takes the run.
 */
#include "flow/top_runs_board.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "flow/game_settings.h"
#include "platform/core/data_folder.h"
#include "platform/scene/scene.h"
#include "stats/top_runs_file.h"

namespace skyswing {

// Defined here because the header only declares TopRunsFile, and unique_ptr needs the full type to
// delete it.
TopRunsBoard::TopRunsBoard() = default;
TopRunsBoard::~TopRunsBoard() = default;

void TopRunsBoard::OnLoad() {
    file_ = std::make_unique<TopRunsFile>(platform::DataFolder::Path() + "/" + kTopRunsFileName);
    table_ = file_->Load();
}

void TopRunsBoard::Start() { Refresh(); }

void TopRunsBoard::Update() {
    // A run slowed down for a while, even from the pause panel, is a run at reduced speed.
    if (manager && manager->RunAlive()) slowestSpeed_ = std::min(slowestSpeed_, GameSettings::Current().gameSpeed);
}

void TopRunsBoard::Enter(int score) {
    const int speed = std::min(slowestSpeed_, GameSettings::Current().gameSpeed);
    // Reset before the early return, so a run that did not place cannot pass its low speed on to
    // the next.
    slowestSpeed_ = 100;
    if (!table_.Enter({scene().seed(), score, date, speed})) return;
    if (file_) file_->Write(table_);
    Refresh();
}

bool TopRunsBoard::OnDailyCourse() const { return scene().seed() == dailySeed; }

void TopRunsBoard::Refresh() {
    Show(today, table_.Of(dailySeed), "TODAY'S COURSE");
    const bool daily = OnDailyCourse();
    if (current.panel) current.panel->SetActive(!daily);
    if (!daily) Show(current, table_.Of(scene().seed()), "SEED " + std::to_string(scene().seed()));
}

void TopRunsBoard::Show(List& list, const std::vector<TopRun>& runs, const std::string& title) {
    if (list.title) list.title->text = title;
    if (list.empty) list.empty->text = runs.empty() ? "NO RUNS YET" : "";
    // Walks the rows, not the runs, to blank leftovers: with 3 runs, the rows from index 3 on are
    // emptied.
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        const bool shown = i < runs.size();
        Row& row = list.rows[i];
        if (row.rank) row.rank->text = shown ? std::to_string(i + 1) : "";
        if (row.score) row.score->text = shown ? std::to_string(runs[i].score) : "";
        if (row.date) row.date->text = shown ? runs[i].date : "";
        if (row.mark) row.mark->text = shown ? SpeedMark(runs[i].speed) : "";
    }
}

}  // namespace skyswing
