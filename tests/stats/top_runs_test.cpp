/*
 * Checks the best-runs list at three levels: the table in memory, its JSON form and the file that
 * stores it. Enter decides whether a run is kept and where it ranks, ToJson and FromJson carry the
 * table across, and TopRunsFile loads it and writes it through the background tasks. After a
 * Write, a test has to wait for those tasks to go idle before it reads the folder. Bad input is
 * refused differently by level: Enter returns false, FromJson throws, and Load logs and gives an
 * empty table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/tasks.h"
#include "stats/top_runs.h"
#include "stats/top_runs_file.h"
#include "tests/support/isolated_test.h"

namespace {

using skyswing::TopRun;
using skyswing::TopRunTable;

// Reads in binary so that the kept copy can be compared byte for byte.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<int> Scores(const std::vector<TopRun>& runs) {
    std::vector<int> out;
    for (const auto& r : runs) out.push_back(r.score);
    return out;
}

TEST(TopRunTable, KeepsTheBestTenOfEachSeedHighestFirstWithTheirDatesAndSpeeds) {
    TopRunTable table;
    // Twelve runs on seed 7 in a muddled order, one on seed 8, and runs that are no runs.
    const int scores[] = {50, 900, 10, 300, 300, 75, 1200, 5, 640, 20, 410, 33};
    // Dates follow the order of entry and every third run is at 85 percent speed, so the two 300s,
    // at indexes 3 and 4, differ in both: the 13th at 85 and the 14th at 100. Of the twelve, 10
    // and 5 fall off the end.
    for (int i = 0; i < 12; ++i)
        table.Enter({7, scores[i], "2026-12-" + std::to_string(10 + i), i % 3 == 0 ? 85 : 100});
    EXPECT_TRUE(table.Enter({8, 42, "2026-12-24", 70}));
    EXPECT_FALSE(table.Enter({7, 0, "2026-12-24", 100}));
    // A score of 9000 would lead the list, so this refusal can only come from the date, and the
    // next one from the speed.
    EXPECT_FALSE(table.Enter({7, 9000, "yesterday", 100}));
    EXPECT_FALSE(table.Enter({7, 9000, "2026-12-24", 0}));
    EXPECT_FALSE(table.Enter({7, 1, "2026-12-24", 100}));  // below all ten

    const auto& seven = table.Of(7);
    EXPECT_EQ(Scores(seven), (std::vector<int>{1200, 900, 640, 410, 300, 300, 75, 50, 33, 20}));
    // Equal scores keep the order they came in; each keeps its own date and speed.
    EXPECT_EQ(seven[4], (TopRun{7, 300, "2026-12-13", 85}));
    EXPECT_EQ(seven[5], (TopRun{7, 300, "2026-12-14", 100}));
    EXPECT_EQ(table.Of(8), (std::vector<TopRun>{{8, 42, "2026-12-24", 70}}));
    EXPECT_TRUE(table.Of(9).empty());

    struct {
        int speed;
        const char* mark;
    } const marks[] = {{100, ""}, {85, "85%"}, {70, "70%"}};
    // Full speed gets no mark; a slower run shows its percentage.
    for (const auto& m : marks) EXPECT_EQ(skyswing::SpeedMark(m.speed), m.mark);
}

TEST(TopRunTable, ForgetsTheSeedPlayedLeastRecentlyPastItsBound) {
    TopRunTable table;
    // Fills the table exactly to its bound, so each new seed entered after this pushes one out.
    // With seed 0 refreshed, the two new ones remove seeds 1 and 2.
    for (std::uint64_t seed = 0; seed < skyswing::kTopRunSeeds; ++seed) table.Enter({seed, 10, "2026-12-23", 100});
    table.Enter({0, 20, "2026-12-23", 100});  // seed 0 played again: now seed 1 is the oldest
    table.Enter({99998, 10, "2026-12-23", 100});
    table.Enter({99999, 10, "2026-12-23", 100});
    EXPECT_EQ(table.seedCount(), skyswing::kTopRunSeeds);
    EXPECT_EQ(table.Of(0).size(), 2u);
    EXPECT_TRUE(table.Of(1).empty());
    EXPECT_TRUE(table.Of(2).empty());
}

TEST(TopRunTable, ReadsBackWhatItWritesAndRefusesAnythingElse) {
    TopRunTable table;
    // The largest 64-bit unsigned value, which a double cannot hold exactly. It would come back
    // changed if the seed passed through a floating-point number.
    table.Enter({18446744073709551615ull, 77, "2026-12-23", 85});
    table.Enter({3, 12, "2026-01-02", 100});
    const auto back = TopRunTable::FromJson(table.ToJson());
    EXPECT_EQ(back.Of(18446744073709551615ull), table.Of(18446744073709551615ull));
    EXPECT_EQ(back.Of(3), table.Of(3));

    // All of these are valid JSON, so the refusal has to come from FromJson and be its own error
    // type. They cover the outer shape, the format number, a missing or malformed seed, a score of
    // the wrong type, out of range or negative, a bad date, a bad speed, and a list of eleven
    // runs.
    const char* damaged[] = {
        R"([])",
        R"({"format":2,"seeds":[]})",
        R"({"format":1})",
        R"({"format":1,"seeds":[{"seed":"x1","runs":[]}]})",
        R"({"format":1,"seeds":[{"seed":"1","runs":[{"score":"10","date":"2026-12-23","speed":100}]}]})",
        R"({"format":1,"seeds":[{"seed":"1","runs":[{"score":1e30,"date":"2026-12-23","speed":100}]}]})",
        R"({"format":1,"seeds":[{"seed":"1","runs":[{"score":-4,"date":"2026-12-23","speed":100}]}]})",
        R"({"format":1,"seeds":[{"seed":"1","runs":[{"score":4,"date":"23.12.2026","speed":100}]}]})",
        R"({"format":1,"seeds":[{"seed":"1","runs":[{"score":4,"date":"2026-12-23","speed":1000}]}]})",
        R"({"format":1,"seeds":[{"seed":"1","runs":[1,2,3,4,5,6,7,8,9,10,11]}]})",
    };
    for (const char* text : damaged)
        EXPECT_THROW((void)TopRunTable::FromJson(nlohmann::json::parse(text)), skyswing::TopRunsError) << text;
}

class TopRunsFileTest : public gameplay::IsolatedTest {
protected:
    [[nodiscard]] std::string Path() const { return data_.Path() + "/top10.json"; }
};

TEST_F(TopRunsFileTest, AWrittenTableIsReadBackAtTheNextStart) {
    skyswing::TopRunsFile file(Path());
    TopRunTable table = file.Load();
    EXPECT_TRUE(table.Of(5).empty());
    table.Enter({5, 300, "2026-12-23", 70});
    file.Write(table);
    // Write leaves the saving to a background task, so loading before it is idle could miss the
    // new file.
    platform::Tasks::WaitIdle();
    EXPECT_EQ(skyswing::TopRunsFile(Path()).Load().Of(5), table.Of(5));
    // A file that does not exist yet is an ordinary first start and must not be logged.
    EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(TopRunsFileTest, ADamagedFileReadsAsEmptyAndIsKeptAsideBeforeItIsReplaced) {
    const std::string damage = "{\"format\":1,\"seeds\":[{\"seed\":\"5\",\"runs\":[{\"sco";
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before Load reads it.
    std::ofstream(Path(), std::ios::binary) << damage;
    skyswing::TopRunsFile file(Path());
    TopRunTable table = file.Load();
    EXPECT_TRUE(table.Of(5).empty());
    // Load reports the damage once and leaves the file where it is; the copy is made when the
    // first Write is about to replace it.
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_NE(log_.Texts()[0].find("cannot be read"), std::string::npos);

    table.Enter({5, 40, "2026-12-23", 100});
    file.Write(table);
    platform::Tasks::WaitIdle();
    std::vector<std::filesystem::path> copies;
    // The copy's name has a varying end, so it is found by its prefix.
    for (const auto& e : std::filesystem::directory_iterator(data_.Path()))
        if (e.path().filename().string().starts_with("top10.json.unreadable-")) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Slurp(copies[0]), damage);
    EXPECT_TRUE(log_.Contains("The unreadable top 10 file " + Path() + " is kept as " + copies[0].string() + "."));
    EXPECT_EQ(skyswing::TopRunsFile(Path()).Load().Of(5), table.Of(5));
    // Kept once: the next write has nothing more to keep.
    file.Write(table);
    platform::Tasks::WaitIdle();
    // The two entries are the current file and the one copy. A second copy or a leftover temporary
    // file would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_.Path()), {}), 2);
}

}  // namespace
