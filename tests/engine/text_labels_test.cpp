// Labels put together from kept glyphs have SDL_ttf's own pixels, and a text SDL_ttf would draw
// otherwise is left to it; the cache hands a changing label the texture of one gone by, never
// one still on screen.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/glyph_labels.h"
#include "platform/sdl/text_cache.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// SDL_ttf's picture of a text, row after row.
std::vector<std::uint32_t> TtfPixels(TTF_Font* font, const std::string& text, int& width, int& height) {
    // On failure the result is empty and width and height keep what the caller put there.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return {};
    width = s->w;
    height = s->h;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(s->w * s->h));
    // Copies row by row because the surface's pitch may be larger than its width times 4, while
    // the result has no gaps between rows.
    for (int y = 0; y < s->h; ++y) std::memcpy(&pixels[static_cast<std::size_t>(y * s->w)], static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return pixels;
}

class TextLabels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no font at " << kFont;
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, where TTF_Init was not reached, so there may
        // be nothing to quit.
        if (TTF_WasInit()) TTF_Quit();
    }
};

TEST_F(TextLabels, ComposedLabelsHaveSdlTtfsPixels) {
    const std::vector<std::string> numbers = {"0", "7", "1520", "9081726354", "x2", "+250", "1:07", "12.5", "111"};
    const std::vector<std::string> others = {"AVATAR", "Ty Wo", "fi fl", "  ", "j", "WAVE 3"};
    for (int size : {9, 18, 31, 56, 96}) {
        TTF_Font* font = TTF_OpenFont(kFont, size);
        ASSERT_NE(font, nullptr);
        platform::GlyphLabels labels(font);
        for (const auto* list : {&numbers, &others}) {
            for (const std::string& text : *list) {
                std::vector<std::uint32_t> composed;
                int width = 0, height = 0;
                const bool made = labels.Compose(text, composed, width, height);
                // Number-like texts must be composed. The others may be turned down, but once
                // composed they are held to the same sizes and pixels.
                if (list == &numbers) {
                    EXPECT_TRUE(made) << text << " at " << size;
                }
                if (!made) continue;  // SDL_ttf draws it
                int w = 0, h = 0;
                const auto expected = TtfPixels(font, text, w, h);
                EXPECT_EQ(width, w) << text << " at " << size;
                EXPECT_EQ(height, h) << text << " at " << size;
                EXPECT_TRUE(composed == expected) << text << " at " << size;
            }
        }
        std::vector<std::uint32_t> untouched{1, 2, 3};
        int width = 0, height = 0;
        // An empty text, a letter outside ASCII (two bytes in UTF-8) and a control character must
        // all be refused, and a refusal must leave the caller's pixels as they were.
        for (const char* text : {"", "caf\xc3\xa9", "tab\there"}) {
            EXPECT_FALSE(labels.Compose(text, untouched, width, height)) << text;
            EXPECT_EQ(untouched, (std::vector<std::uint32_t>{1, 2, 3}));
        }
        TTF_CloseFont(font);
    }
}

TEST_F(TextLabels, AChangingLabelTakesOverATextureGoneByNeverOneOnScreen) {
    // Nothing is drawn into this target. The renderer is there to make textures, and asking the
    // cache for a label counts as drawing it.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    TTF_Font* font = TTF_OpenFont(kFont, 40);
    {
        // Lives in its own block so that it is destroyed while the renderer it was given still
        // exists.
        platform::TextCache cache(renderer, kFont);
        const auto pixelsOf = [](SDL_Texture* texture, int width, int height) {
            void* pixels = nullptr;
            int pitch = 0;
            std::vector<std::uint32_t> rows(static_cast<std::size_t>(width * height));
            // A failed lock returns rows of zeros in the expected size, so the comparison fails
            // instead of reading through a null pointer.
            if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return rows;
            for (int y = 0; y < height; ++y) std::memcpy(&rows[static_cast<std::size_t>(y * width)], static_cast<char*>(pixels) + y * pitch, static_cast<std::size_t>(width) * 4);
            SDL_UnlockTexture(texture);
            return rows;
        };

        const auto first = cache.Get("1234", 40);
        const auto same = cache.Get("1234", 40);
        EXPECT_EQ(same.texture, first.texture);
        const auto next = cache.Get("1235", 40);  // drawn in the same frame as "1234"
        EXPECT_NE(next.texture, first.texture);
        // The first frame used both labels. The next two ask only for "1235", which keeps that
        // texture in use and leaves the one of "1234" as the only idle one.
        cache.EndFrame();
        (void)cache.Get("1235", 40);
        cache.EndFrame();
        (void)cache.Get("1235", 40);
        const auto later = cache.Get("1236", 40);  // "1234" has not been drawn for two frames
        EXPECT_EQ(later.texture, first.texture) << "the label gone by lends its texture";
        EXPECT_NE(later.texture, next.texture);
        int w = 0, h = 0;
        const auto expected = TtfPixels(font, "1236", w, h);
        // Sizes are asserted before the pixels are read: pixelsOf copies w by h pixels from the
        // texture, and a smaller texture would be read past its end.
        ASSERT_EQ(later.width, w);
        ASSERT_EQ(later.height, h);
        EXPECT_TRUE(pixelsOf(later.texture, w, h) == expected);
        // Still the same frame, so the texture that "1234" lent to "1236" is in use and can't be
        // taken back; the label has to get another one, with its own pixels.
        const auto again = cache.Get("1234", 40);
        EXPECT_NE(again.texture, later.texture) << "the old text is composed afresh";
        EXPECT_TRUE(pixelsOf(again.texture, again.width, again.height) == TtfPixels(font, "1234", w, h));
    }
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
