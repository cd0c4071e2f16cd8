/*
 * Queues events under a lock while one background thread turns them into JSON lines in a file.
 * Push fills the queue, Run swaps it for an empty batch and writes that with the lock released,
 * and WriteBatch folds, writes and then checks whether to rotate. Two running totals, of events
 * queued and events handled, let Flush know when its share is done. The file stream is used only
 * on the writer thread and so needs no lock.
 */
#include "platform/analytics/json_lines_sink.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {
namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // gmtime_r fills the local tm, so the writer thread shares no static buffer with other
    // callers.
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

JsonLinesSink::JsonLinesSink(JsonLinesSinkSettings settings) : settings_(std::move(settings)) {
    // Run reserves the same room for its batch. The two buffers trade places on each swap, so a
    // push within capacity does not reallocate under the lock.
    queue_.reserve(settings_.queueCapacity);
    writer_ = std::thread([this] { Run(); });
}

JsonLinesSink::~JsonLinesSink() {
    {
        // Set under the mutex so the writer cannot test its condition, miss the notify and sleep
        // out the whole interval.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

std::size_t JsonLinesSink::BatchSize() const {
    // With batchEvents 256, a capacity of 100 gives 50. A capacity of 1 gives 0, raised to 1,
    // since a threshold of 0 would hold for an empty queue and keep the writer spinning.
    return std::max<std::size_t>(1, std::min(settings_.batchEvents, settings_.queueCapacity / 2));
}

bool JsonLinesSink::Push(AnalyticsEvent&& event) {
    if (!enabled_) return true;
    bool wakeNow = false;
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= settings_.queueCapacity) {
            ++dropped_;
            return false;
        }
        queue_.push_back(std::move(event));
        ++queuedTotal_;
        wakeNow = queue_.size() >= BatchSize();
    }
    ++accepted_;
    if (wakeNow) wake_.notify_one();
    return true;
}

void JsonLinesSink::Flush() {
    std::unique_lock lock(mutex_);
    // Taken once, so events pushed after this point do not prolong the wait.
    const std::uint64_t target = queuedTotal_;
    flushWanted_ = true;
    wake_.notify_one();
    written_.wait(lock, [&] { return writtenTotal_ >= target; });
}

void JsonLinesSink::Run() {
    const auto interval = std::chrono::duration<double>(settings_.flushSeconds);
    std::vector<AnalyticsEvent> batch;
    batch.reserve(settings_.queueCapacity);
    std::unique_lock lock(mutex_);
    for (;;) {
        // Waiting out the interval lets a burst of events fold into one line per name.
        wake_.wait_for(lock, interval,
                       [&] { return stopping_ || flushWanted_ || queue_.size() >= BatchSize(); });
        flushWanted_ = false;
        batch.swap(queue_);
        // Read under the same lock as the swap, so it counts exactly the events in this batch and
        // those before it.
        const std::uint64_t taken = queuedTotal_;
        const bool stop = stopping_;
        lock.unlock();
        if (!batch.empty()) WriteBatch(batch);
        batch.clear();
        lock.lock();
        // Moves on after a failed write too, so Flush does not wait forever on a file that cannot
        // be written.
        writtenTotal_ = taken;
        written_.notify_all();
        // Events pushed during the last write get another round, which starts at once because
        // stopping_ already satisfies the wait.
        if (stop && queue_.empty()) return;
    }
}

void JsonLinesSink::WriteBatch(std::vector<AnalyticsEvent>& batch) {
    // The latest event of each name stands for the batch's others of that name, in the place
    // the name first came.
    struct Folded {
        std::size_t latest;
        std::uint64_t count;
    };
    std::vector<Folded> order;
    std::map<std::string, std::size_t> slot;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (batch[i].record) {
            order.push_back({i, 1});
            continue;
        }
        // Maps a name to its place in order. The names A, B, A give A with latest 2 and count 2,
        // then B with count 1.
        auto [it, fresh] = slot.try_emplace(batch[i].name, order.size());
        if (fresh) order.push_back({i, 1});
        else order[it->second] = {i, order[it->second].count + 1};
    }
    if (!file_.is_open()) file_.open(settings_.path, std::ios::binary | std::ios::app);
    const std::string time = UtcNow();
    for (const Folded& f : order) file_ << LineFor(batch[f.latest], f.count, time) << '\n';
    file_.flush();
    // One test covers the open, the writes and the flush. On failure the batch is given up, and
    // closing the file makes the next batch try to open it again.
    if (!file_) {
        if (!reportedFailure_) Log::Error("Could not write play statistics to " + settings_.path + "; they are not kept.");
        reportedFailure_ = true;
        file_.close();
        file_.clear();
        return;
    }
    RotateIfLarge();
}

void JsonLinesSink::RotateIfLarge() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(settings_.path, ec);
    if (ec || size <= settings_.rotateBytes) return;
    file_.close();
    // Read before the rename, after which the path no longer leads to these lines.
    const std::vector<std::string> carried =
        settings_.carryOver ? settings_.carryOver(ReadLines(settings_.path)) : std::vector<std::string>{};
    std::filesystem::rename(settings_.path, settings_.path + ".1", ec);
    if (ec) {
        Log::Error("Could not move aside " + settings_.path + ": " + ec.message());
        // Reuses ec, so the message above has to be built first.
        std::filesystem::remove(settings_.path, ec);
    }
    file_.open(settings_.path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : carried) file_ << line << '\n';
    file_.flush();
}

std::string JsonLinesSink::LineFor(const AnalyticsEvent& event, std::uint64_t count, const std::string& time) {
    nlohmann::json line;
    line["time"] = time;
    line["event"] = event.name;
    nlohmann::json params = nlohmann::json::object();
    // Below 9e15 a double holds whole numbers exactly, so the cast loses nothing: 120.0 is written
    // as 120, while 0.5 stays 0.5.
    for (const auto& [key, value] : event.params) {
        // Whole numbers (scores, counts) read as such; not-a-number has no JSON form but null.
        if (!std::isfinite(value)) params[key] = nullptr;
        else if (value == std::trunc(value) && std::abs(value) < 9e15) params[key] = static_cast<std::int64_t>(value);
        else params[key] = value;
    }
    line["params"] = params;
    if (!event.labels.empty()) line["labels"] = event.labels;
    if (count > 1) line["n"] = count;
    // Text that is not valid UTF-8 is replaced rather than failing the whole batch.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
