#pragma once
// Text labels rendered with SDL2_ttf into white textures (tinted when drawn, so the colour
// copies of a stacked label share one texture). Unused strings are evicted after a while, as
// scores change every frame. A changing label costs no allocation once play has warmed up: its
// text is put together from kept glyphs (GlyphLabels) into a texture of the same size that an
// evicted string left, in a map entry that one left.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/glyph_labels.h"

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
    struct Sized {
        TTF_Font* font = nullptr;
        std::unique_ptr<GlyphLabels> labels;  // made once texts change at this size
        long firstText = -1;  // the frame the size's first text was made in
    };
    struct Key {
        int pixelSize = 0;
        std::string text;
    };
    struct KeyView {
        int pixelSize = 0;
        std::string_view text;
    };
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return a.pixelSize != b.pixelSize ? a.pixelSize < b.pixelSize : std::string_view(a.text) < std::string_view(b.text);
        }
    };
    struct Entry {
        Texture texture;
        long lastUsed = 0;
    };
    using Entries = std::map<Key, Entry, KeyLess>;

    Sized* AtSize(int pixelSize);
    GlyphLabels* LabelsAt(Sized& sized) const;
    Texture Rendered(TTF_Font* font, const std::string& text);
    void RetireStale(int width, int height);
    Texture Filled(int width, int height, const void* pixels, int pitch);
    void Keep(int pixelSize, const std::string& text, Entry entry);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    bool software_;
    bool failed_ = false;
    bool ttfFailed_ = false;
    long frame_ = 0;
    std::map<int, Sized> sizes_;
    Entries entries_;
    std::vector<Texture> spareTextures_;       // textures of labels gone by, for the next strings
    std::vector<Entries::node_type> spareNodes_;  // their map entries
    std::vector<std::uint32_t> pixels_;        // the label being composed
};

}  // namespace platform
