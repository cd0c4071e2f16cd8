#include "platform/render/sprite_art.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace {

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

Entry& Paint(Registry& r, const std::string& name) {
    auto it = r.entries.find(name);
    if (it != r.entries.end()) return it->second;
    Entry e;
    PixelCanvas canvas;
    if (r.painter && r.painter(name, canvas) && !canvas.empty()) {
        e.known = true;
    } else {
        if (!name.empty()) Log::Error("No art for sprite \"" + name + "\"; drawing a placeholder.");
        canvas = SpriteArt::Placeholder();
    }
    e.levels.push_back(std::make_shared<const PixelCanvas>(std::move(canvas)));
    return r.entries.emplace(name, std::move(e)).first->second;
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
    std::lock_guard lock(r.mutex);
    Entry& e = Paint(r, name);
    while (static_cast<int>(e.levels.size()) <= level) {
        const PixelCanvas& last = *e.levels.back();
        if (last.width() == 1 && last.height() == 1) break;
        e.levels.push_back(std::make_shared<const PixelCanvas>(last.Downsampled()));
    }
    return e.levels[static_cast<std::size_t>(std::min<int>(level, static_cast<int>(e.levels.size()) - 1))];
}

bool SpriteArt::Has(const std::string& name) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    return Paint(r, name).known;
}

std::uint64_t SpriteArt::Revision() {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    return r.revision;
}

PixelCanvas SpriteArt::Placeholder() {
    PixelCanvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) c.Blend(x, y, ((x / 4 + y / 4) % 2) ? Color{1, 0, 1, 1} : Color{0.1f, 0, 0.1f, 1});
    return c;
}

}  // namespace platform
