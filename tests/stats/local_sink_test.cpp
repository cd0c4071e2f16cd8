/*
 * Exercises the recorded statistics from the event to the printed table: events pushed into a sink
 * reach a JSON lines file through a writer that works beside the test, and the lines are then read
 * back as JSON or summed into a play record. Most of the sink tests differ in what triggers the
 * write: a flush, a full batch, a half-full queue or the sink's destruction. Because the writing
 * happens elsewhere, a test must flush, destroy the sink or poll before it looks at the file. The
 * play record tests feed lines in directly, and the fixture gives the file tests a folder of their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/stats_command.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/json_lines_sink.h"
#include "platform/core/data_folder.h"
#include "platform/core/preferences.h"
#include "stats/local_analytics.h"
#include "stats/play_record.h"
#include "tests/support/isolated_test.h"

namespace {

using nlohmann::json;
using platform::AnalyticsEvent;
using platform::JsonLinesSink;
using platform::JsonLinesSinkSettings;

// A file that cannot be opened yields an empty vector, while a half-written line makes json::parse
// throw and fails the test. Call it once the sink has flushed or is gone.
std::vector<json> ReadJsonLines(const std::string& path) {
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

// The closing flag is the event's record mark. With false, repeats of a name in one burst may fold
// into a single line; RunSummary below passes true, so its events stay separate.
AnalyticsEvent Event(const std::string& name, double value) { return {name, {{"Value", value}}, {}, false}; }
AnalyticsEvent RunSummary(double score) {
    return {skyswing::kRunSummaryEvent,
            {{"Score", score}, {"Seconds Alive", 30.5}, {"Kills", 2}, {"Coins", 7}},
            {{"Outfit", "Punk / Default / Default"}},
            true};
}

class LocalSink : public gameplay::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        platform::Preferences::Reload();
    }
    // Lies in the test's own scratch folder, so no lines from another test are counted and the
    // file goes with the fixture.
    [[nodiscard]] std::string File() const { return data_.Path() + "/events.jsonl"; }
    [[nodiscard]] JsonLinesSinkSettings Settings() const {
        JsonLinesSinkSettings s;
        s.path = File();
        s.flushSeconds = 30;  // only Flush and a filling queue write
        return s;
    }
};

// Nine pushes come before the flush and one after it. The three Total Score events become one
// line, the three averages another, and the three run summaries stay as they are: 1 + 1 + 3 + 1 =
// 6 lines.
TEST_F(LocalSink, WritesJsonLinesWithNullForNotANumberAndFoldsBursts) {
    {
        JsonLinesSink sink(Settings());
        for (int frame = 0; frame < 3; ++frame) {
            sink.Push(Event("Total Score", 100 + frame));
            sink.Push(Event("Average Coins Per Run", std::nan("")));
            sink.Push(RunSummary(100 + frame));
        }
        // Ends the burst. Without it the 7.25 pushed next could fold into the earlier Total Score
        // line instead of getting its own.
        sink.Flush();
        sink.Push(Event("Total Score", 7.25));
    }  // going, it writes the rest
    const auto lines = ReadJsonLines(File());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["event"], "Total Score");
    EXPECT_EQ(lines[0]["params"]["Value"], 102) << "the latest of the burst, a whole number";
    EXPECT_EQ(lines[0]["n"], 3);
    // JSON has no way to write NaN, so the average of no runs has to arrive as null for the line
    // to stay parseable.
    EXPECT_TRUE(lines[1]["params"]["Value"].is_null());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[2 + i]["event"], "Run Summary") << "records are kept one by one";
        EXPECT_EQ(lines[2 + i]["params"]["Score"], 100 + i);
        EXPECT_EQ(lines[2 + i]["labels"]["Outfit"], "Punk / Default / Default");
        EXPECT_FALSE(lines[2 + i].contains("n"));
    }
    EXPECT_DOUBLE_EQ(lines[5]["params"]["Value"].get<double>(), 7.25);
    EXPECT_TRUE(lines[5]["time"].is_string());
}

// Holds the writer inside the carryOver callback so that the queue fills in a repeatable way. Two
// events are already taken, four of the next seven fit the capacity of 4 and three are refused,
// which gives 6 accepted and 3 dropped.
TEST_F(LocalSink, AFullQueueDropsAndCountsInsteadOfWaiting) {
    auto settings = Settings();
    settings.queueCapacity = 4;
    settings.rotateBytes = 0;  // every write moves the file aside: the writer waits there
    // Declared before the sink, so they are destroyed after it: the callback refers to them from
    // the writer for as long as the sink lives.
    std::promise<void> entered, release;
    auto released = release.get_future().share();
    settings.carryOver = [&, first = true](const std::vector<std::string>&) mutable {
        // With rotateBytes at 0 the callback runs again for later writes, and a second set_value
        // on the same promise would throw. The flag therefore limits the signal and the wait to
        // the first call.
        if (first) {
            first = false;
            entered.set_value();
            released.wait();
        }
        return std::vector<std::string>{};
    };
    JsonLinesSink sink(settings);
    sink.Push(Event("a", 1));
    sink.Push(Event("b", 2));  // half full: the writer takes these two and stays busy
    // Waits until the writer has emptied the queue and is blocked. Pushing earlier would make the
    // number of free places depend on thread timing.
    entered.get_future().wait();
    int refused = 0;
    // The names all differ, so folding of repeats plays no part in the counts.
    for (int i = 0; i < 7; ++i) refused += sink.Push(Event("c" + std::to_string(i), i)) ? 0 : 1;
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(sink.accepted(), 6u);
    EXPECT_EQ(sink.dropped(), 3u);
    // Must come before Flush, which would otherwise wait for a writer that is itself waiting for
    // this promise.
    release.set_value();
    sink.Flush();
}

TEST_F(LocalSink, AFullBatchIsWrittenWithoutWaitingForTheInterval) {
    auto settings = Settings();  // an interval of 30 s
    settings.batchEvents = 3;
    JsonLinesSink sink(settings);
    for (int i = 0; i < 3; ++i) sink.Push(RunSummary(i));
    // Counts line ends rather than parsing, since the writer may be in the middle of a line. A
    // file not yet created counts as 0.
    const auto linesWritten = [&] {
        std::ifstream in(File());
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    };
    // Kept below the 30 s interval, so a write caused by the interval cannot come in time to pass
    // the test. There is no Flush here for the same reason.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (linesWritten() < 3 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(linesWritten(), 3) << "written as the batch filled, not at the interval";
}

TEST_F(LocalSink, AFileGrownPastItsSizeIsMovedAsideAndTheRecordCarried) {
    auto settings = Settings();
    settings.rotateBytes = 600;
    settings.carryOver = skyswing::CarryPlayRecord;
    {
        JsonLinesSink sink(settings);
        // Flushing after every run makes six separate writes, so the file can pass 600 bytes and
        // be moved aside between runs instead of in one go.
        for (int run = 1; run <= 6; ++run) {
            sink.Push(RunSummary(run * 10));
            sink.Flush();
        }
    }
    ASSERT_TRUE(std::filesystem::exists(File() + ".1"));
    // The limit may be overrun by what is written before the next move, hence the 400 bytes of
    // slack.
    EXPECT_LE(std::filesystem::file_size(File()), 600u + 400u);
    std::vector<std::string> lines;
    std::ifstream in(File());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // After a move the new file opens with the folded sum of the old one, so the live file alone
    // holds the whole history and the .1 file need not be read. The totals are six runs of 2 kills
    // and 7 coins: 12 and 42.
    EXPECT_EQ(json::parse(lines.front())["event"], "Play Record");
    const skyswing::PlayRecord record = skyswing::ReadPlayRecord(lines);
    EXPECT_EQ(record.runs, 6) << "no run lost across the moves";
    EXPECT_EQ(record.best, 60);
    EXPECT_EQ(record.kills, 12);
    EXPECT_EQ(record.coins, 42);
    EXPECT_DOUBLE_EQ(record.secondsAlive, 6 * 30.5);
    EXPECT_EQ(record.FavouriteOutfit(), "Punk / Default / Default");
}

// The two scopes stand for two launches sharing one data folder. The second must pick up the
// stored "off" by itself and append to the first one's file, leaving two lines out of four events.
TEST_F(LocalSink, TheSwitchInThePreferencesStopsAndRestartsRecording) {
    {
        skyswing::LocalAnalytics analytics;
        platform::Analytics::CustomEvent("kept", {{"Value", 1}});
        skyswing::SetAnalyticsEnabled(false);
        platform::Analytics::CustomEvent("not kept", {{"Value", 2}});
        analytics.Flush();
        EXPECT_EQ(analytics.events(), 1u);
        // An event sent while recording is off is ignored, not counted as lost: dropped stands for
        // a full queue.
        EXPECT_EQ(analytics.dropped(), 0u);
    }
    EXPECT_EQ(platform::Preferences::GetString(skyswing::kAnalyticsPreference), "off");
    {
        skyswing::LocalAnalytics analytics;  // the next launch stays off
        platform::Analytics::CustomEvent("not kept either", {{"Value", 3}});
        skyswing::SetAnalyticsEnabled(true);
        platform::Analytics::CustomEvent("kept again", {{"Value", 4}});
    }
    const auto lines = ReadJsonLines(skyswing::AnalyticsFilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "kept");
    EXPECT_EQ(lines[1]["event"], "kept again");
}

TEST(PlayRecord, AddsRunsAndFoldedRecordsAndSkipsDamagedLines) {
    // A folded record counts as its 10 runs and the two good summaries add one each, the last of
    // them without an outfit: 12 runs, 600 + 40 + 20 = 660 seconds. The Total Score line is
    // skipped silently. The text score, the negative score and the cut-off line make the 3
    // unreadable ones.
    const std::vector<std::string> lines{
        R"({"event":"Play Record","params":{"Runs":10,"Best":900,"Seconds Alive":600,"Kills":4,"Coins":50},"outfits":{"Gold / Gold / Gold":10}})",
        R"({"event":"Total Score","params":{"Score":0},"n":300})",
        R"({"event":"Run Summary","params":{"Score":120,"Seconds Alive":40,"Kills":1,"Coins":3},"labels":{"Outfit":"Default / Default / Default"}})",
        R"({"event":"Run Summary","params":{"Score":"lots","Seconds Alive":40,"Kills":1,"Coins":3}})",
        R"({"event":"Run Summary","params":{"Score":-5,"Seconds Alive":40,"Kills":1,"Coins":3}})",
        R"({"event":"Run Summ)",
        R"({"event":"Run Summary","params":{"Score":1000,"Seconds Alive":20,"Kills":0,"Coins":0}})",
    };
    const skyswing::PlayRecord r = skyswing::ReadPlayRecord(lines);
    EXPECT_EQ(r.runs, 12);
    EXPECT_EQ(r.best, 1000);
    EXPECT_DOUBLE_EQ(r.secondsAlive, 660);
    EXPECT_EQ(r.kills, 5);
    EXPECT_EQ(r.coins, 53);
    EXPECT_EQ(r.unreadableLines, 3);
    EXPECT_EQ(r.FavouriteOutfit(), "Gold / Gold / Gold");

    // Folding must lose nothing that reading would have found; otherwise totals would shrink
    // whenever the file is moved aside.
    const skyswing::PlayRecord again = skyswing::ReadPlayRecord(skyswing::CarryPlayRecord(lines));
    EXPECT_EQ(again.runs, r.runs);
    EXPECT_EQ(again.best, r.best);
    EXPECT_EQ(again.runsByOutfit, r.runsByOutfit);

    // 660 seconds show as 0:11:00. The padding is part of the searched text, so a change of column
    // width fails here too.
    const std::string table = skyswing::FormatPlayRecord(r);
    for (const char* shown : {"runs               12", "best score         1000", "time alive         0:11:00",
                              "drones destroyed   5", "coins collected    53", "Gold / Gold / Gold"})
        EXPECT_NE(table.find(shown), std::string::npos) << shown << " in\n" << table;
}

TEST_F(LocalSink, TheStatsCommandSaysWhenThereIsNoRecordYet) {
    std::ostringstream out;
    // Having no record is a normal answer, not an error, so the command still returns 0.
    EXPECT_EQ(skyswing::PrintPlayRecord(out), 0);
    EXPECT_NE(out.str().find("No record yet"), std::string::npos) << out.str();
}

}  // namespace
