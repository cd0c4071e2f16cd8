/*
 * Turns sprite art into SDL textures and keeps them, so the pixels are converted and uploaded once
 * rather than at each draw. Get serves a sprite from a chain of mip levels that grows on demand,
 * while GetSized serves one resampled to an exact pixel size. Both first drop everything if the
 * art's revision has moved on, then look in their own map and go through Upload on a miss. The
 * cache owns the textures it returns, and a later call may destroy them, so callers should ask
 * again rather than hold one.
 */
#include "platform/sdl/texture_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/render/pixel_canvas.h"
#include "platform/render/sprite_art.h"
#include "platform/sdl/layer_cover.h"
#include "platform/sdl/surface_raster.h"

namespace platform {

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    // A failed upload leaves a null in the maps, hence the test before each destroy.
    for (auto& [name, e] : entries_)
        for (SDL_Texture* t : e.levels)
            if (t) SDL_DestroyTexture(t);
    entries_.clear();
    for (auto& [key, t] : sized_)
        if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
    sized_.clear();
}

SDL_Texture* TextureCache::Upload(SDL_Renderer* renderer, const PixelCanvas& canvas) {
    // The software renderer hands a streaming texture's own pixels to DrawBatch, which draws
    // with them itself.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       IsSoftwareRenderer(renderer) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       canvas.width(), canvas.height());
    if (!t) return nullptr;
    std::vector<std::uint32_t> argb(canvas.pixels().size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const Rgba8 p = canvas.pixels()[i];
        // Packed as 0xAARRGGBB: r 255, g 128, b 0, a 255 gives 0xFFFF8000.
        argb[i] = (std::uint32_t{p.a} << 24) | (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
    }
    SDL_UpdateTexture(t, nullptr, argb.data(), canvas.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void TextureCache::ForgetIfArtChanged() {
    if (const std::uint64_t rev = SpriteArt::Revision(); rev != revision_) {
        Clear();
        revision_ = rev;
    }
}

SpriteTexture TextureCache::GetSized(const std::string& sprite, int width, int height) {
    ForgetIfArtChanged();
    // A size of zero or less becomes 1, so no empty texture is requested.
    width = std::clamp(width, 1, 8192), height = std::clamp(height, 1, 8192);
    // Built in a string kept between calls: a lookup every frame allocates nothing.
    std::string& key = sizedKey_;
    key.assign(sprite).append("@").append(std::to_string(width)).append("x").append(std::to_string(height));
    if (auto it = sized_.find(key); it != sized_.end()) return it->second.texture;
    // Sizes come and go with the window; a few dozen is more than a session sees.
    if (sized_.size() >= 64) {
        // Emptying the map also frees the opaque runs that earlier results point to.
        for (auto& [k, t] : sized_)
            if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
        sized_.clear();
    }
    // From the smallest mip level still at least as large, so one bilinear pass is enough.
    auto source = SpriteArt::Get(sprite, 0);
    // With levels 256, 128 and 64 wide, a request for 100 stops at 64 and keeps 128. An unchanged
    // width means the chain has ended.
    for (int level = 1; level < 12; ++level) {
        auto next = SpriteArt::Get(sprite, level);
        if (next->width() < width || next->height() < height || next->width() == source->width()) break;
        source = std::move(next);
    }
    const bool exact = source->width() == width && source->height() == height;
    const PixelCanvas resampled = exact ? PixelCanvas{} : source->Resampled(width, height);
    const PixelCanvas& pixels = exact ? *source : resampled;
    Sized& made = sized_[key];
    made.texture = {Upload(renderer_, pixels), width, height};
    if (IsSoftwareRenderer(renderer_)) {
        made.opaque = std::make_unique<OpaqueRuns>(
            width, height, [&](int x, int y) { return pixels.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)].a == 255; });
        // A borrowed pointer: the runs live as long as this map entry.
        made.texture.opaque = made.opaque.get();
    }
    return made.texture;
}

SpriteTexture TextureCache::Get(const std::string& sprite, float screenPixels) {
    ForgetIfArtChanged();
    auto it = entries_.find(sprite);
    if (it == entries_.end()) {
        auto base = SpriteArt::Get(sprite, 0);
        Entry e;
        e.width = base->width();
        e.height = base->height();
        e.levels.push_back(Upload(renderer_, *base));
        it = entries_.emplace(sprite, std::move(e)).first;
    }
    Entry& e = it->second;
    int level = 0;
    if (screenPixels > 0) {
        const float ratio = static_cast<float>(std::max(e.width, e.height)) / std::max(1.0f, screenPixels);
        // Rounds down to the larger level: 1024 art at 300 pixels gives a ratio of 3.41, log2
        // 1.77, level 1. Enlarged art stays at level 0.
        level = std::clamp(static_cast<int>(std::floor(std::log2(std::max(1.0f, ratio)))), 0, 12);
    }
    // Levels are indexed by position, so those skipped are uploaded too.
    while (static_cast<int>(e.levels.size()) <= level) {
        // Past 1 x 1 the art hands back its smallest level again.
        e.levels.push_back(Upload(renderer_, *SpriteArt::Get(sprite, static_cast<int>(e.levels.size()))));
    }
    // The size is that of level 0, whichever level is returned.
    return {e.levels[static_cast<std::size_t>(level)], e.width, e.height};
}

}  // namespace platform
