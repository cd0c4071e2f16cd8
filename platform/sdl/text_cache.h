#pragma once
// Text labels rendered with SDL2_ttf into white textures (tinted when drawn, so the colour
// copies of a stacked label share one texture). Unused strings are evicted after a while, as
// scores change every frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace platform {

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::string fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // Null texture when the text is empty or the font could not be opened.
    [[nodiscard]] Texture Get(const std::string& text, int pixelSize);
    // Drops strings not drawn for some frames.
    void EndFrame();
    [[nodiscard]] bool fontOpen() const { return !failed_; }

private:
    TTF_Font* Font(int pixelSize);
    [[nodiscard]] SDL_Texture* Upload(SDL_Surface* surface) const;
    struct Entry {
        Texture texture;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::string fontPath_;
    bool software_;
    bool failed_ = false;
    long frame_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, std::string>, Entry> entries_;
};

}  // namespace platform
