#include "platform/sdl/text_cache.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/sdl/surface_raster.h"

namespace platform {
namespace {

constexpr long kKeepFrames = 90;
constexpr std::size_t kMaxSpare = 64;  // evicted labels kept for reuse, textures and entries alike

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)), software_(IsSoftwareRenderer(renderer)) {
    // SDL_ttf counts its starts, so each cache starts and stops it for itself.
    if (TTF_Init() != 0) {
        Log::Error(std::string("Could not start SDL_ttf: ") + TTF_GetError() + "; text is not drawn.");
        failed_ = ttfFailed_ = true;
    }
    spareTextures_.reserve(kMaxSpare);
    spareNodes_.reserve(kMaxSpare);
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture.texture);
    for (const Texture& t : spareTextures_) SDL_DestroyTexture(t.texture);
    for (auto& [size, sized] : sizes_) TTF_CloseFont(sized.font);
    if (!ttfFailed_) TTF_Quit();
}

TextCache::Sized* TextCache::AtSize(int pixelSize) {
    if (failed_) return nullptr;
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return &it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        Log::Error("Could not open the font \"" + fontPath_ + "\" (" + TTF_GetError() +
                   "); text is not drawn. Point the font setting at a TrueType file.");
        failed_ = true;
        return nullptr;
    }
    Sized& sized = sizes_[pixelSize];
    sized.font = font;
    return &sized;
}

// A size whose texts change from frame to frame (a score) composes them from kept glyphs; a size
// that shows up for a frame (a label growing in an animation) renders its one text as it is.
GlyphLabels* TextCache::LabelsAt(Sized& sized) const {
    if (!sized.labels) {
        if (sized.firstText < 0) sized.firstText = frame_;
        else if (sized.firstText != frame_) sized.labels = std::make_unique<GlyphLabels>(sized.font);
    }
    return sized.labels.get();
}

TextCache::Texture TextCache::Rendered(TTF_Font* font, const std::string& text) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return {};
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    const Texture t = argb ? Filled(argb->w, argb->h, argb->pixels, argb->pitch) : Texture{};
    if (argb != surface) SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    return t;
}

// Moves a label of this size that was not drawn last frame (a score gone by) to the spares:
// making it again, should it come back, is cheaper than keeping a texture per value.
void TextCache::RetireStale(int width, int height) {
    const auto stale = std::find_if(entries_.begin(), entries_.end(), [&](const auto& kv) {
        const Entry& e = kv.second;
        return e.lastUsed < frame_ - 1 && e.texture.width == width && e.texture.height == height;
    });
    if (stale == entries_.end() || spareTextures_.size() >= kMaxSpare) return;
    spareTextures_.push_back(stale->second.texture);
    auto node = entries_.extract(stale);
    if (spareNodes_.size() < kMaxSpare) spareNodes_.push_back(std::move(node));
}

// The pixels in a texture of their size: one a label gone by left, or a new one. On the
// software renderer it is a streaming texture, whose pixels DrawBatch copies itself.
TextCache::Texture TextCache::Filled(int width, int height, const void* pixels, int pitch) {
    Texture t;
    const auto fits = [&](const Texture& s) { return s.width == width && s.height == height; };
    if (std::none_of(spareTextures_.begin(), spareTextures_.end(), fits)) RetireStale(width, height);
    const auto spare = std::find_if(spareTextures_.begin(), spareTextures_.end(), fits);
    if (spare != spareTextures_.end()) {
        t = *spare;
        *spare = spareTextures_.back();
        spareTextures_.pop_back();
    } else {
        const auto access = software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        t = {SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, width, height), width, height};
        if (!t.texture) return {};
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(t.texture, nullptr, pixels, pitch);
    return t;
}

void TextCache::Keep(int pixelSize, const std::string& text, Entry entry) {
    if (spareNodes_.empty()) {
        entries_.emplace(Key{pixelSize, text}, entry);
        return;
    }
    Entries::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key().pixelSize = pixelSize;
    node.key().text.assign(text);  // in the room the evicted text had, when it fits
    node.mapped() = entry;
    entries_.insert(std::move(node));
}

TextCache::Texture TextCache::Get(const std::string& text, int pixelSize) {
    if (text.empty()) return {};
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto it = entries_.find(KeyView{pixelSize, text}); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Sized* sized = AtSize(pixelSize);
    if (!sized) return {};
    Entry entry{{}, frame_};
    int width = 0, height = 0;
    GlyphLabels* labels = LabelsAt(*sized);
    if (labels && labels->Compose(text, pixels_, width, height))
        entry.texture = Filled(width, height, pixels_.data(), width * static_cast<int>(sizeof(std::uint32_t)));
    else
        entry.texture = Rendered(sized->font, text);
    if (!entry.texture.texture) return {};
    Keep(pixelSize, text, entry);
    return entry.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto here = it++;
        const Entry& e = here->second;
        if (frame_ - e.lastUsed <= kKeepFrames) continue;
        if (spareTextures_.size() < kMaxSpare) spareTextures_.push_back(e.texture);
        else SDL_DestroyTexture(e.texture.texture);
        auto node = entries_.extract(here);
        if (spareNodes_.size() < kMaxSpare) spareNodes_.push_back(std::move(node));
    }
}

}  // namespace platform
