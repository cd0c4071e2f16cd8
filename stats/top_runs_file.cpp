#include "stats/top_runs_file.h"

#include <atomic>
#include <system_error>

#include "platform/core/atomic_file.h"
#include "platform/core/keep_aside.h"
#include "platform/core/log.h"
#include "platform/core/regular_file.h"
#include "platform/core/tasks.h"

namespace skyswing {
namespace {

using platform::Log;

// Far above any real table (500 seeds of 10 runs take about 250 KB).
constexpr std::size_t kMaxFileBytes = 1u << 20;

}  // namespace

struct TopRunsFile::Shared {
    std::atomic<bool> unreadable{false};  // what is at the path must be kept before it is replaced
    std::atomic<bool> failing{false};     // the last write failed, and the log said so
};

TopRunsFile::TopRunsFile(std::string path) : path_(std::move(path)), shared_(std::make_shared<Shared>()) {}

TopRunTable TopRunsFile::Load() {
    std::string why;
    try {
        const auto bytes = platform::ReadRegularFile(path_, kMaxFileBytes);
        return TopRunTable::FromJson(nlohmann::json::parse(bytes.begin(), bytes.end()));
    } catch (const platform::FileReadError& e) {
        if (e.kind() == platform::FileReadError::Kind::Missing) return {};
        why = e.what();
    } catch (const nlohmann::json::exception&) {
        why = "it is not JSON";
    } catch (const TopRunsError& e) {
        why = e.what();
    }
    shared_->unreadable = true;
    Log::Warning("The top 10 file " + path_ + " cannot be read (" + why +
                 "); starting an empty top 10, and the file is kept aside before it is replaced.");
    return {};
}

void TopRunsFile::Write(const TopRunTable& table) {
    std::string text = table.ToJson().dump(1) + "\n";
    platform::Tasks::RunOnWorker([path = path_, shared = shared_, text = std::move(text)] {
        try {
            if (shared->unreadable) {
                std::string copy;
                try {
                    copy = platform::KeepUnreadable(path);
                } catch (const std::exception& e) {
                    throw std::runtime_error(std::string("the unreadable file there could not be kept aside (") +
                                             e.what() + "), so it is not replaced");
                }
                if (!copy.empty()) Log::Warning("The unreadable top 10 file " + path + " is kept as " + copy + ".");
                shared->unreadable = false;
            }
            platform::ReplaceFileAtomically(
                path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
            if (shared->failing.exchange(false)) Log::Info("The top 10 is written to " + path + " again.");
        } catch (const std::exception& e) {
            // Said once until a write works again: a full disk would repeat it after every run.
            if (!shared->failing.exchange(true)) Log::Warning("The top 10 could not be written: " + std::string(e.what()));
        }
    });
}

}  // namespace skyswing
