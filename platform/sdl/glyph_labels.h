#pragma once
// Labels put together from glyphs SDL_ttf rendered once, so a label whose text changes every
// frame (a score, a timer) costs no allocation. SDL_ttf lays a line out glyph after glyph and
// adds each glyph's coverage into a white image; this does the same from the kept glyphs. Every
// pair of neighbouring characters is checked once against SDL_ttf's own picture of the pair, and
// a text holding a pair that differs (kerning, a ligature) is left to SDL_ttf, so a composed
// label has exactly SDL_ttf's pixels.
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class GlyphLabels {
public:
    explicit GlyphLabels(TTF_Font* font) : font_(font), height_(TTF_FontHeight(font)) {}

    // Writes `text` into `pixels` (ARGB8888, `width` pixels a row, `height` rows) as
    // TTF_RenderUTF8_Blended draws it in white; false, leaving them, for a text it cannot compose
    // (empty, outside printable ASCII, or holding a pair that SDL_ttf draws otherwise).
    bool Compose(std::string_view text, std::vector<std::uint32_t>& pixels, int& width, int& height);

private:
    static constexpr char kFirst = ' ', kLast = '~';
    static constexpr int kCount = kLast - kFirst + 1;

    struct Glyph {
        bool tried = false, usable = false;
        int advance = 0;
        int shift = 0;  // how far right of its image's left edge the pen starts (a left overhang)
        int width = 0;
        std::vector<std::uint8_t> coverage;  // width x the font's height
    };
    enum class Pair : std::int8_t { Unknown, Same, Differs };

    const Glyph* GlyphFor(char c);
    bool PairMatches(char a, char b);
    void LearnDigits();
    // Lays out text whose glyphs are all usable.
    void Lay(std::string_view text, std::vector<std::uint32_t>& pixels, int& width) const;

    TTF_Font* font_;
    int height_;
    bool digitsLearnt_ = false;
    std::array<Glyph, kCount> glyphs_;
    std::array<Pair, kCount * kCount> pairs_{};
    std::vector<std::uint32_t> check_;  // a pair composed for its check
};

}  // namespace platform
