#pragma once
// The local analytics sink: events become lines of JSON in a file, written by a thread of the
// sink's own so a frame never waits for the disk. The queue between them is bounded: when it is
// full, further events are dropped and counted instead of stalling the caller. Events that come
// faster than one batch (a burst every frame) are folded into the latest of their name, with
// how many it stands for; records are never folded. Past a size the file is moved aside (one
// old file is kept) and a fresh one begins with the lines the owner chooses to carry over.
//
// A line: {"time":"2026-12-23T13:05:00Z","event":"Total Score","params":{"Score":120}} with
// "labels" for records and "n" when it stands for more than one event. A value that is not a
// number (0 / 0) is written as null.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics.h"

namespace platform {

struct JsonLinesSinkSettings {
    std::string path;
    std::size_t queueCapacity = 8192;     // events waiting for the writer
    // So many waiting wake the writer (at most half the queue), so batches stay small however
    // fast the game runs (headless, hundreds of times real time), and with them the memory the
    // queue and the writer touch.
    std::size_t batchEvents = 256;
    double flushSeconds = 1.0;            // the writer writes at least this often while events come
    std::uintmax_t rotateBytes = 4u << 20;
    // Called on the writer thread with the lines of the file being moved aside; returns the
    // lines the fresh file starts with.
    std::function<std::vector<std::string>(const std::vector<std::string>&)> carryOver;
};

class JsonLinesSink {
public:
    explicit JsonLinesSink(JsonLinesSinkSettings settings);
    // Writes everything still queued, then stops the writer.
    ~JsonLinesSink();
    JsonLinesSink(const JsonLinesSink&) = delete;
    JsonLinesSink& operator=(const JsonLinesSink&) = delete;

    // Any thread; never waits for the file. Returns false when the event was dropped (queue
    // full) and true when it was queued or, with the sink switched off, discarded.
    bool Push(AnalyticsEvent&& event);
    // Switched off, events are neither kept nor counted.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool enabled() const { return enabled_; }
    // Blocks until everything queued so far is in the file (tests, quitting).
    void Flush();

    [[nodiscard]] std::uint64_t accepted() const { return accepted_; }
    [[nodiscard]] std::uint64_t dropped() const { return dropped_; }
    [[nodiscard]] const std::string& path() const { return settings_.path; }

    // One event as its line (without the newline); `count` > 1 adds "n".
    [[nodiscard]] static std::string LineFor(const AnalyticsEvent& event, std::uint64_t count, const std::string& time);

private:
    void Run();
    [[nodiscard]] std::size_t BatchSize() const;
    void WriteBatch(std::vector<AnalyticsEvent>& batch);
    void RotateIfLarge();

    JsonLinesSinkSettings settings_;
    std::atomic<bool> enabled_{true};
    std::atomic<std::uint64_t> accepted_{0}, dropped_{0};
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::vector<AnalyticsEvent> queue_;
    std::uint64_t queuedTotal_ = 0, writtenTotal_ = 0;  // under mutex_
    bool stopping_ = false, flushWanted_ = false;
    std::ofstream file_;
    bool reportedFailure_ = false;
    std::thread writer_;
};

}  // namespace platform
