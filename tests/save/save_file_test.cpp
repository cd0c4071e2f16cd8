/*
 * Follows a save from request to disk: SaveFile hands the write to a worker, the worker reports
 * back through the main-thread queue, and the returned future is completed when that queue is
 * drained. Requests made while a write is running are counted and served by a later write. The
 * tests steer the worker through two test hooks, one called at the steps of a file write and one
 * that replaces the way the worker is started. Results are then checked in the future, the log,
 * the table in memory and the file itself. Call FinishWrites before get() on a future whose write
 * went to the worker.
 */
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "save/save_file.h"
#include "save/save_time.h"
#include "save_test_support.h"

namespace {

using platform::LogLevel;
using platform::LogLine;
using save::ReadSaveTable;
using save::SaveResult;
using save::SaveTable;
using save::SimpleSave;
using save::SimpleSaveTestAccess;
using platform::WriteStep;

// Initialises the store with the default player, whose save path is the one SaveFilePath() names.
class SaveFileTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SimpleSave::Init(std::string(SimpleSave::DEFAULT_PLAYER_ID), SimpleSave::ConfiguredKeyText());
    }
    [[nodiscard]] std::string Value(const SaveTable& table, const std::string& key) const {
        for (const auto& [k, v] : table)
            if (k == key) return v;
        // A marker rather than an empty string, so a missing key cannot be taken for an empty
        // value.
        return "<absent>";
    }
};

// Holds the save worker at the start of its file write until released.
// Writes after the first fail at their start when `failLater` is set.
class WriteGate {
public:
    // The hook runs on the worker while the test thread uses the other methods, so the counter and
    // the flag are guarded by the mutex. It returns 0 to let a step go ahead or an errno value to
    // make it fail. Because it captures this, the gate must outlive the writes it watches.
    explicit WriteGate(bool failLater = false) {
        SimpleSaveTestAccess::SetWriteStepHook([this, failLater](WriteStep step) {
            // A write passes through several steps; counting just the first of them counts each
            // write once.
            if (step != WriteStep::CreateTemporary) return 0;
            std::unique_lock lock(mutex_);
            // Only the first write is held. With failLater set, the second and third get EIO at
            // once; without it they run straight through.
            if (++writesStarted_ > 1) return failLater ? EIO : 0;
            changed_.notify_all();
            // Waiting gives up the mutex, which lets the test thread call WritesStarted and
            // Release meanwhile. The condition is checked before sleeping, so a Release that came
            // earlier is not missed.
            changed_.wait(lock, [&] { return open_; });
            return 0;
        });
    }
    // If an assertion leaves the test early, the worker would otherwise stay blocked in the hook.
    ~WriteGate() { Release(); }
    // Once this returns for the first write, the worker is known to be inside the hook, so
    // requests made next are sure to meet a running write.
    void WaitForWrites(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return writesStarted_ >= count; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int WritesStarted() {
        std::lock_guard lock(mutex_);
        return writesStarted_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int writesStarted_ = 0;
    bool open_ = false;
};

TEST_F(SaveFileTest, FirstLaunchWithoutAFileKeepsTheEmptyTable) {
    SimpleSave::LoadFile("");
    EXPECT_EQ(log_.Lines(), (std::vector<LogLine>{{LogLevel::Info, "NO FILE FOUND."}}));
    EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "0");
    EXPECT_EQ(SimpleSave::Load("CoinCount", "0"), "0");
}

TEST_F(SaveFileTest, AWriteStampsVersionAndTimeInFileAndTable) {
    using namespace std::chrono;
    // Without a SAVE_DATE_TIME entry the time reads as the first second of year 1.
    EXPECT_EQ(SimpleSave::GetSaveDateTime(), local_seconds{local_days{year{1} / January / 1}});
    SimpleSave::Save("HighScore", "1520");
    log_.Clear();
    // The stamp holds whole seconds, so both bounds are cut to seconds too. Uncut, a start at 10.7
    // s would seem later than a stamp of 10 s.
    const auto before = save::ToLocalTime(floor<seconds>(system_clock::now()));
    // A blank path stands for the current save path, as the read from SaveFilePath() below
    // confirms.
    const auto handle = SimpleSave::SaveFile(" ");
    // Waits for the worker but does not drain the queue, which separates the end of the write from
    // the delivery of its result.
    platform::Tasks::WaitIdle();
    EXPECT_EQ(handle.wait_for(seconds(0)), std::future_status::timeout) << "completes in a later frame";
    platform::MainThreadQueue::Drain();
    ASSERT_TRUE(handle.get().Ok());
    const auto after = save::ToLocalTime(floor<seconds>(system_clock::now()));

    const auto lines = log_.Texts();
    ASSERT_EQ(lines.size(), 4u);
    // The stamps are logged as new keys because they enter the table in memory as well as the
    // file. They come before FILE SAVED, so the written file already holds them.
    EXPECT_EQ(lines[0], "Added a new KEY: SAVE_VERSION with VALUE: 2");
    EXPECT_EQ(lines[1].rfind("Added a new KEY: SAVE_DATE_TIME with VALUE: ", 0), 0u);
    EXPECT_EQ(lines[2], "FILE SAVED");
    EXPECT_EQ(lines[3], "Current Queued Save Request: 0");

    const SaveTable file = ReadSaveTable(SaveFilePath());
    EXPECT_EQ(Value(file, "HighScore"), "1520");
    EXPECT_EQ(Value(file, "SAVE_VERSION"), "2");
    EXPECT_EQ(Value(file, "SAVE_DATE_TIME"), SimpleSave::Load("SAVE_DATE_TIME", ""));
    EXPECT_EQ(SimpleSave::Load("SAVE_VERSION", ""), "2");
    const auto saved = SimpleSave::GetSaveDateTime();
    EXPECT_LE(before, saved);
    EXPECT_LE(saved, after);
    EXPECT_NE(ReadText(SaveFilePath()).find("1520"), std::string::npos) << "values are stored as plain text";
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath() + std::string(SimpleSave::TEMP_FILE_EXTENSION)));
    EXPECT_FALSE(HasTemporaries(SaveFilePath()));
}

TEST_F(SaveFileTest, ABurstOfRequestsCostsOneMoreWriteHoldingEveryChange) {
    WriteGate gate;
    SimpleSave::SaveFile("");
    gate.WaitForWrites(1);
    SimpleSave::SaveFile("");
    SimpleSave::SaveFile("");
    // The change comes after both requests and still reaches the file, so the later write uses the
    // table as it stands after them, not a copy made at the time of asking.
    SimpleSave::Save("CoinCount", "37");
    EXPECT_EQ(log_.Count("Current Queued Save Request: 1"), 1);
    EXPECT_EQ(log_.Count("Current Queued Save Request: 2"), 1);
    EXPECT_EQ(gate.WritesStarted(), 1);
    gate.Release();
    FinishWrites();

    // Three requests cost two writes: the held one, and one that serves both counted requests.
    EXPECT_EQ(gate.WritesStarted(), 2);
    EXPECT_EQ(log_.Count("FILE SAVED"), 2);
    EXPECT_EQ(log_.Count("Queued Save Request Found!"), 1);
    EXPECT_EQ(Value(ReadSaveTable(SaveFilePath()), "CoinCount"), "37");
}

TEST_F(SaveFileTest, ACountedRequestReportsTheWriteThatCarriesItsData) {
    // The first write succeeds and later ones fail, so a counted request that wrongly took the
    // first write's result would show success.
    WriteGate gate(/*failLater=*/true);
    const auto first = SimpleSave::SaveFile("");
    gate.WaitForWrites(1);
    const auto counted = SimpleSave::SaveFile("");
    const std::string other = InFolder("other.sd");
    // A request for another path cannot be served by a write to the save path, so it gets a write
    // of its own.
    const auto elsewhere = SimpleSave::SaveFile(other);
    EXPECT_EQ(counted.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "not served yet";
    gate.Release();
    FinishWrites();

    EXPECT_TRUE(first.get().Ok());
    EXPECT_FALSE(counted.get().Ok()) << "the write after the first carried its data, and failed";
    EXPECT_NE(counted.get().error.find(SaveFilePath()), std::string::npos) << counted.get().error;
    EXPECT_FALSE(elsewhere.get().Ok());
    // The held write, one for the counted request and one for the other path.
    EXPECT_EQ(gate.WritesStarted(), 3) << "one more write for each path asked for";

    // Removes the failing hook, so the next write to the same other path can succeed.
    SimpleSaveTestAccess::SetWriteStepHook({});
    SimpleSave::Save("HighScore", "5");
    const auto served = SimpleSave::SaveFile(other);
    FinishWrites();
    EXPECT_TRUE(served.get().Ok());
    EXPECT_EQ(Value(ReadSaveTable(other), "HighScore"), "5");
}

TEST_F(SaveFileTest, AWorkerThatCannotStartLeavesTheStoreReady) {
    // Stands in for a thread that the system refuses to create; the function passed in is not run.
    SimpleSaveTestAccess::SetWorkerStarter([](std::function<void()>) {
        throw std::system_error(EAGAIN, std::generic_category(), "starting a thread");
    });
    // The result can be read without FinishWrites: no worker ran, so SaveFile completes the future
    // itself.
    const auto failed = SimpleSave::SaveFile("");
    ASSERT_FALSE(failed.get().Ok());
    EXPECT_EQ(failed.get().error, "Could not start the save worker: starting a thread: Resource temporarily unavailable");
    SimpleSaveTestAccess::SetWorkerStarter({});
    const auto next = SimpleSave::SaveFile("");
    FinishWrites();
    EXPECT_TRUE(next.get().Ok()) << "the store is not left busy";
    // The second request started its own write. Had the store still thought itself busy, the
    // request would have been counted behind a worker that does not exist.
    EXPECT_EQ(log_.Count("Current Queued Save Request: 1"), 0);
}

TEST_F(SaveFileTest, LoadingReplacesTheTableAndChecksTheVersion) {
    struct Case {
        SaveTable file;
        LogLine expected;
    };
    // A missing version is treated like a wrong one. In both cases the entries are still loaded
    // and the mismatch is only logged.
    const std::vector<Case> cases = {
        {{{"SAVE_VERSION", "2"}, {"HighScore", "500"}}, {LogLevel::Info, "FILE LOADED"}},
        {{{"SAVE_VERSION", "1"}, {"HighScore", "500"}},
         {LogLevel::Error, "SAVE FILE VERSION MISMATCHED. POSSIBLE DATA CORRUPTION."}},
        {{{"HighScore", "500"}}, {LogLevel::Error, "SAVE FILE VERSION MISMATCHED. POSSIBLE DATA CORRUPTION."}},
    };
    for (const auto& c : cases) {
        save::WriteSaveTable(SaveFilePath(), c.file);
        // An entry the file does not have, to show that a load replaces the table instead of
        // merging into it.
        SimpleSave::Save("Stale", "x");
        log_.Clear();
        SimpleSave::LoadFile("");
        EXPECT_EQ(log_.Lines(), std::vector<LogLine>{c.expected});
        EXPECT_FALSE(SimpleSave::ExistKey("Stale"));
        EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "500");
    }
}

TEST_F(SaveFileTest, AnUnreadableFileKeepsTheTable) {
    // Nothing, plain text, and a real save cut after 100 bytes. The cut save has HighScore 1520
    // when whole, yet 42 stays, so nothing was recovered from the part left.
    for (const std::string& content : {std::string(), std::string("not a save"), ReadText(std::string(SKYSWING_INTEROP_DIR) + "/nrbf/typical.sd").substr(0, 100)}) {
        std::ofstream(SaveFilePath(), std::ios::binary) << content;
        SimpleSave::Save("HighScore", "42");
        log_.Clear();
        SimpleSave::LoadFile("");
        const auto lines = log_.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text.rfind("Could not load the save file " + SaveFilePath() + ": ", 0), 0u) << lines[0].text;
        EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "42");
    }
}

TEST_F(SaveFileTest, DeleteFileReportsWhetherAFileWentAndKeepsTheTable) {
    SimpleSave::Save("HighScore", "7");
    log_.Clear();
    EXPECT_FALSE(SimpleSave::DeleteFile(""));
    save::WriteSaveTable(SaveFilePath(), {{"SAVE_VERSION", "2"}});
    // Spaces alone also stand for the current save path.
    EXPECT_TRUE(SimpleSave::DeleteFile("  "));
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
    EXPECT_EQ(log_.Texts(), (std::vector<std::string>{"NO SAVE FILE FOUND.", "FILE DELETED."}));
    EXPECT_EQ(SimpleSave::Load("HighScore", "0"), "7");
}

TEST_F(SaveFileTest, AFailedWriteIsReportedAndTheNextRequestWritesAgain) {
    std::filesystem::create_directory(SaveFilePath());  // a folder where the file should go
    SimpleSave::Save("HighScore", "100");
    const auto failed = SimpleSave::SaveFile("");
    FinishWrites();
    ASSERT_FALSE(failed.get().Ok());
    EXPECT_EQ(log_.Count("FILE SAVED"), 0);
    const auto errors = log_.Lines();
    const auto error = std::find_if(errors.begin(), errors.end(), [](const LogLine& l) { return l.level == LogLevel::Error; });
    ASSERT_NE(error, errors.end());
    // The log and the future carry the same text, so a caller need not read the log to learn the
    // cause.
    EXPECT_EQ(error->text, failed.get().error);
    EXPECT_NE(error->text.find(SaveFilePath()), std::string::npos);
    EXPECT_NE(error->text.find("Is a directory"), std::string::npos) << error->text;

    std::filesystem::remove(SaveFilePath());
    SimpleSave::Save("HighScore", "900");
    const auto good = SimpleSave::SaveFile("");
    FinishWrites();
    EXPECT_TRUE(good.get().Ok());
    EXPECT_EQ(Value(ReadSaveTable(SaveFilePath()), "HighScore"), "900");
}

TEST_F(SaveFileTest, AFullDiskIsToldToThePlayerOnceAndItsEndToo) {
    // Fails only the step that writes the bytes and lets the other steps through; 0 means no
    // failure.
    const auto failWith = [](int error) {
        SimpleSaveTestAccess::SetWriteStepHook([error](WriteStep step) { return step == WriteStep::WriteBytes ? error : 0; });
    };
    const auto write = [] {
        const auto handle = SimpleSave::SaveFile("");
        FinishWrites();
        return handle.get();
    };
    failWith(ENOSPC);
    const SaveResult full = write();
    // The path, the step and the cause.
    const std::string start = "Could not write the save file " + SaveFilePath() + ": writing " + SaveFilePath() + ".partial-";
    // The check stops after ".partial-", so it does not depend on the rest of the temporary's
    // name, and the cause is matched at the end of the text instead.
    EXPECT_EQ(full.error.rfind(start, 0), 0u) << full.error;
    EXPECT_TRUE(full.error.ends_with(": No space left on device")) << full.error;
    // TakeNotice hands the notice over and clears it. The next failure has another cause, yet
    // gives no second notice.
    EXPECT_EQ(SimpleSave::TakeNotice(), "Progress cannot be saved: the disk is full or read-only.");
    failWith(EROFS);
    EXPECT_FALSE(write().Ok());
    EXPECT_EQ(SimpleSave::TakeNotice(), std::nullopt) << "once a session";
    SimpleSaveTestAccess::SetWriteStepHook({});
    log_.Clear();
    // The first good write after a failure logs the recovery and leaves the notice that ends the
    // warning.
    EXPECT_TRUE(write().Ok());
    EXPECT_TRUE(log_.Contains("The save file " + SaveFilePath() + " is written again; the earlier failure is over."));
    EXPECT_EQ(SimpleSave::TakeNotice(), "Progress is saved again.");
}

TEST_F(SaveFileTest, AWriteFailingAtAnyStepLeavesTheOldFileOrTheNewOne) {
    const std::vector<WriteStep> steps = {WriteStep::CreateTemporary, WriteStep::WriteBytes, WriteStep::SyncFile,
                                          WriteStep::CloseFile, WriteStep::Rename, WriteStep::SyncFolder};
    int generation = 0;
    for (const WriteStep failing : steps) {
        // Each round writes one generation and then fails on the next, so the old and the new file
        // can be told apart. The first round writes 1 and fails on 2; the sixth writes 11 and
        // fails on 12.
        SimpleSave::Save("Generation", std::to_string(++generation));
        SimpleSave::SaveFile("");
        FinishWrites();  // a good write
        SimpleSave::Save("Generation", std::to_string(++generation));
        SimpleSaveTestAccess::SetWriteStepHook([failing](WriteStep step) { return step == failing ? EIO : 0; });
        SimpleSave::SaveFile("");
        FinishWrites();  // fails at `failing`
        SimpleSaveTestAccess::SetWriteStepHook({});

        const std::string onDisk = Value(ReadSaveTable(SaveFilePath()), "Generation");
        // The folder is synced after the rename, when the new file is already in place. A failure
        // at an earlier step leaves the previous generation, so the last round finds 12 on disk
        // while the first finds 1.
        const bool replaced = failing == WriteStep::SyncFolder;
        EXPECT_EQ(onDisk, std::to_string(replaced ? generation : generation - 1)) << static_cast<int>(failing);
        EXPECT_FALSE(HasTemporaries(SaveFilePath()));
    }
}

}  // namespace
