/*
 * Paints named sprites through one installed painter and keeps them, with their halved copies, in
 * a registry shared by the whole process. Get and Has go through Prepare, which paints and shrinks
 * with the mutex released and takes it again to store the result. The revision ties this together:
 * SetPainter clears the entries and raises it under the lock, so a thread returning with older
 * work notices and starts again. ArtPainter makes the same Get calls from a background thread, so
 * later callers find the entries filled.
 */
#include "platform/render/sprite_art.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/core/log.h"

namespace platform {
namespace {

// Once stored, `levels` holds at least level 0, which is the placeholder when `known` is false.
struct Entry {
    bool known = false;
    std::vector<std::shared_ptr<const PixelCanvas>> levels;
};

struct Registry {
    std::recursive_mutex mutex;  // painters may compose other sprites
    SpriteArt::Painter painter;
    std::map<std::string, Entry, std::less<>> entries;
    std::uint64_t revision = 1;
};

Registry& Reg() {
    static Registry r;
    return r;
}

Entry Paint(const SpriteArt::Painter& painter, const std::string& name) {
    Entry e;
    PixelCanvas canvas;
    // A painter that returns true but leaves the canvas empty counts as not knowing the name.
    if (painter && painter(name, canvas) && !canvas.empty()) {
        e.known = true;
    } else {
        if (!name.empty()) Log::Error("No art for sprite \"" + name + "\"; drawing a placeholder.");
        canvas = SpriteArt::Placeholder();
    }
    e.levels.push_back(std::make_shared<const PixelCanvas>(std::move(canvas)));
    return e;
}

// The sprite's entry with at least `level` + 1 levels (fewer once 1 x 1), painted and shrunk
// without the lock held; whoever finishes a piece first keeps theirs, and work done for a
// painter since replaced is done again.
Entry& Prepare(Registry& r, std::unique_lock<std::recursive_mutex>& lock, const std::string& name, int level) {
    for (;;) {
        const std::uint64_t revision = r.revision;
        auto it = r.entries.find(name);
        if (it == r.entries.end()) {
            const SpriteArt::Painter painter = r.painter;
            lock.unlock();
            Entry painted = Paint(painter, name);
            lock.lock();
            if (r.revision != revision) continue;
            it = r.entries.emplace(name, std::move(painted)).first;
        }
        Entry& e = it->second;
        if (static_cast<int>(e.levels.size()) > level) return e;
        // This copy of the pointer keeps the pixels alive while the lock is released, even if
        // SetPainter clears the entries meanwhile.
        const std::shared_ptr<const PixelCanvas> last = e.levels.back();
        if (last->width() == 1 && last->height() == 1) return e;
        const std::size_t next = e.levels.size();
        lock.unlock();
        auto smaller = std::make_shared<const PixelCanvas>(last->Downsampled());
        lock.lock();
        if (r.revision != revision) continue;
        // The same revision means nothing was cleared, so the name is still there. If another
        // thread has already added level `next`, this copy is dropped and the loop goes on from
        // theirs.
        Entry& now = r.entries.find(name)->second;
        if (now.levels.size() == next) now.levels.push_back(std::move(smaller));
    }
}

}  // namespace

void SpriteArt::SetPainter(Painter painter) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    r.painter = std::move(painter);
    r.entries.clear();
    ++r.revision;
}

std::shared_ptr<const PixelCanvas> SpriteArt::Get(const std::string& name, int level) {
    Registry& r = Reg();
    std::unique_lock lock(r.mutex);
    const Entry& e = Prepare(r, lock, name, std::max(level, 0));
    // A level past the last gives the smallest: the 16 x 16 placeholder has five levels, so level
    // 16 gives index 4.
    return e.levels[static_cast<std::size_t>(std::clamp<int>(level, 0, static_cast<int>(e.levels.size()) - 1))];
}

bool SpriteArt::Has(const std::string& name) {
    Registry& r = Reg();
    std::unique_lock lock(r.mutex);
    return Prepare(r, lock, name, 0).known;
}

std::uint64_t SpriteArt::Revision() {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    return r.revision;
}

ArtPainter::ArtPainter(std::vector<std::string> names)
    : thread_([this, names = std::move(names)] {
#if defined(__linux__)
          // Frames come first: this thread only takes time the game leaves over.
          setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
          for (const std::string& name : names) {
              if (stop_) return;
              (void)SpriteArt::Get(name, 16);  // every mip level down to 1 x 1
          }
      }) {}

ArtPainter::~ArtPainter() {
    // The flag is read between names, so without it the join would wait for the whole list.
    stop_ = true;
    thread_.join();
}

PixelCanvas SpriteArt::Placeholder() {
    PixelCanvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) c.Blend(x, y, ((x / 4 + y / 4) % 2) ? Color{1, 0, 1, 1} : Color{0.1f, 0, 0.1f, 1});
    return c;
}

}  // namespace platform
