#include "platform/sdl/text_cache.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/sdl/surface_raster.h"

namespace platform {
namespace {

constexpr long kKeepFrames = 90;
int ttfUsers = 0;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)), software_(IsSoftwareRenderer(renderer)) {
    if (ttfUsers++ == 0 && !TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Could not start SDL_ttf: ") + TTF_GetError() + "; text is not drawn.");
        failed_ = true;
    }
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (--ttfUsers == 0 && TTF_WasInit()) TTF_Quit();
}

SDL_Texture* TextCache::Upload(SDL_Surface* surface) const {
    if (!software_) return SDL_CreateTextureFromSurface(renderer_, surface);
    // A streaming texture, whose pixels the software renderer lends DrawBatch to copy itself.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
    if (texture) SDL_UpdateTexture(texture, nullptr, argb->pixels, argb->pitch);
    SDL_FreeSurface(argb);
    return texture;
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (failed_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        Log::Error("Could not open the font \"" + fontPath_ + "\" (" + TTF_GetError() +
                   "); text is not drawn. Point the font setting at a TrueType file.");
        failed_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

TextCache::Texture TextCache::Get(const std::string& text, int pixelSize) {
    if (text.empty()) return {};
    pixelSize = std::clamp(pixelSize, 4, 512);
    const auto key = std::make_pair(pixelSize, text);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return {};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return {};
    Texture t{Upload(surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!t.texture) return {};
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    entries_[key] = {t, frame_};
    return t;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
        SDL_DestroyTexture(kv.second.texture.texture);
        return true;
    });
}

}  // namespace platform
