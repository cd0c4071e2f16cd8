#pragma once
// The local top 10 as the menu shows it: today's course and the seed now played, each run with
// its score, date and speed mark. Every finished run is handed in here (by the game manager's
// end-of-run bookkeeping) and kept in the data folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_components.h"
#include "stats/top_runs.h"

namespace skyswing {

class GameManager;
class TopRunsFile;

class TopRunsBoard : public platform::Component {
public:
    // The session's calendar day ("YYYY-MM-DD") and the seed of that day's course. The front end
    // sets them before the first frame; the game reads no clock.
    std::string date;
    std::uint64_t dailySeed = 0;
    platform::Handle<GameManager> manager;

    struct Row {
        platform::Handle<platform::Text> rank, score, date, mark;
    };
    struct List {
        platform::Handle<platform::GameObject> panel;
        platform::Handle<platform::Text> title, empty;
        std::vector<Row> rows;  // kTopRunsPerSeed of them
    };
    List today, current;  // `current` hides while the seed played is the day's

    TopRunsBoard();
    ~TopRunsBoard() override;

    void OnLoad() override;
    void Start() override;
    void Update() override;

    // A run just ended with `score`. It is ranked under the seed played, the session's date and
    // the slowest game speed it was played at; a placed run is written out at once.
    void Enter(int score);
    // Shows the lists as they stand for the seed now played.
    void Refresh();
    // The seed now played is the day's.
    [[nodiscard]] bool OnDailyCourse() const;
    [[nodiscard]] const TopRunTable& table() const { return table_; }

private:
    void Show(List& list, const std::vector<TopRun>& runs, const std::string& title);

    std::unique_ptr<TopRunsFile> file_;
    TopRunTable table_;
    int slowestSpeed_ = 100;  // of the run now on
};

}  // namespace skyswing
