/*
 * Builds labels from kept glyph images and checks each neighbouring pair against SDL_ttf before
 * relying on it. Compose is the way in: GlyphFor renders a character at its first use, PairMatches
 * lays out a pair and compares it with SDL_ttf's rendering, and Lay then writes the whole text.
 * Both results are remembered, refusals included, so later texts render only characters and pairs
 * not met before. Lay does no checks of its own and depends on every glyph being usable.
 */
#include "platform/sdl/glyph_labels.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr std::uint32_t kClear = 0x00FFFFFFu;  // SDL_ttf's background: the text's colour, unseen
constexpr int kEagerHeight = 96;               // pixels: all digits learnt in a few milliseconds, once

// SDL_ttf's picture of `text`, as ARGB8888 rows `width` pixels apart; empty when it draws none.
std::vector<std::uint32_t> Rendered(TTF_Font* font, const char* text, int& width, int& height) {
    std::vector<std::uint32_t> pixels;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, kWhite);
    if (!s) return pixels;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(s) == 0) {
        width = s->w;
        height = s->h;
        pixels.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        // Row by row, since the surface's pitch can be wider than its pixels.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w)],
                        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                        static_cast<std::size_t>(s->w) * sizeof(std::uint32_t));
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return pixels;
}

}  // namespace

const GlyphLabels::Glyph* GlyphLabels::GlyphFor(char c) {
    if (c < kFirst || c > kLast) return nullptr;
    Glyph& g = glyphs_[static_cast<std::size_t>(c - kFirst)];
    if (!g.tried) {
        // Set before the attempt, so a character that fails is not rendered again.
        g.tried = true;
        const char text[2] = {c, '\0'};
        int width = 0, height = 0, minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        const auto pixels = Rendered(font_, text, width, height);
        // Only alpha is kept, which loses nothing as long as every pixel is white; the height must
        // match because Lay reads height_ rows from each glyph.
        const bool plain = !pixels.empty() && height == height_ &&
                           std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & kClear) == kClear; });
        if (plain && TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance) == 0) {
            g.usable = true;
            g.advance = advance;
            // A minX of -2 gives a shift of 2; zero or more gives none.
            g.shift = std::max(0, -minX);
            g.width = width;
            g.coverage.reserve(pixels.size());
            for (std::uint32_t p : pixels) g.coverage.push_back(static_cast<std::uint8_t>(p >> 24));
        }
    }
    return g.usable ? &g : nullptr;
}

void GlyphLabels::Lay(std::string_view text, std::vector<std::uint32_t>& pixels, int& width) const {
    const auto glyph = [&](char c) -> const Glyph& { return glyphs_[static_cast<std::size_t>(c - kFirst)]; };
    int pen = glyph(text.front()).shift;
    int right = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = glyph(text[i]);
        // The last glyph sets the right edge: with no shifts, an advance of 10 and a last width of
        // 9, two glyphs make 19 pixels.
        if (i + 1 == text.size()) right = pen - g.shift + g.width;
        if (i + 1 < text.size()) pen += g.advance;
    }
    width = std::max(right, 1);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height_), kClear);
    pen = glyph(text.front()).shift;
    for (char c : text) {
        const Glyph& g = glyph(c);
        const int left = pen - g.shift;
        // Skips columns outside the label: a glyph whose left is -2 starts at its column 2.
        const int from = std::max(0, -left), to = std::min(g.width, width - left);
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* src = &g.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width)];
            std::uint32_t* dst = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
            // Overlapping glyphs join their alpha by OR (0x80 and 0x40 give 0xC0), and the white
            // below stays as it is.
            for (int x = from; x < to; ++x) dst[left + x] |= static_cast<std::uint32_t>(src[x]) << 24;
        }
        pen += g.advance;
    }
}

bool GlyphLabels::PairMatches(char a, char b) {
    // One row of kCount per first character: 'A' then 'V' is 33 * 95 + 54 = 3189.
    Pair& known = pairs_[static_cast<std::size_t>(a - kFirst) * kCount + static_cast<std::size_t>(b - kFirst)];
    if (known == Pair::Unknown) {
        const char text[3] = {a, b, '\0'};
        int width = 0, height = 0, composedWidth = 0;
        const auto rendered = Rendered(font_, text, width, height);
        Lay(std::string_view(text, 2), check_, composedWidth);
        // A failed rendering leaves width at 0 while Lay gives at least 1, so it counts as
        // Differs.
        known = height == height_ && width == composedWidth && rendered == check_ ? Pair::Same : Pair::Differs;
    }
    return known == Pair::Same;
}

void GlyphLabels::LearnDigits() {
    digitsLearnt_ = true;
    for (char a = '0'; a <= '9'; ++a)
        for (char b = '0'; b <= '9'; ++b)
            if (GlyphFor(a) && GlyphFor(b)) PairMatches(a, b);
}

bool GlyphLabels::Compose(std::string_view text, std::vector<std::uint32_t>& pixels, int& width, int& height) {
    if (text.empty()) return false;
    // A number is a count that goes on changing: learn every digit and pair at once, at its
    // first showing, so that the digits it reaches later cost nothing then. Large type (a big
    // window) would take a frame or more to learn them all; there they are learnt as they come.
    if (!digitsLearnt_ && height_ <= kEagerHeight &&
        std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        LearnDigits();
    // Every glyph is checked before any pair, because PairMatches lays the pair out from them; the
    // outputs stay untouched until all have passed.
    for (char c : text)
        if (!GlyphFor(c)) return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (!PairMatches(text[i], text[i + 1])) return false;
    Lay(text, pixels, width);
    height = height_;
    return true;
}

}  // namespace platform
