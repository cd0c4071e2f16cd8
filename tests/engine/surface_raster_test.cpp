/*
 * Draws random triangles, filled rectangles, copies and scaled copies twice, once with SDL's
 * software renderer and once with SurfaceRaster, and compares the two surfaces pixel by pixel.
 * Each round paints one background on both surfaces, sets blend mode and colours on the SDL side,
 * draws and flushes there, then passes the same values to SurfaceRaster. All random values come
 * from one generator with a fixed seed, so a failing round fails again with the same input as long
 * as the order of the draws stays the same.
 */
#include "platform/sdl/surface_raster.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <random>
#include <string>

using platform::SurfaceRaster;
using platform::Texels;

namespace {

// The same drawing through SDL's own software renderer and through SurfaceRaster, side by side,
// into a target with alpha (pictures) and one without (an X11 window).
class SurfaceRasterTest : public ::testing::TestWithParam<Uint32> {
protected:
    static constexpr int kW = 97, kH = 61, kTex = 13;

    void SetUp() override {
        sdlTarget_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, GetParam());
        ownTarget_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, GetParam());
        renderer_ = SDL_CreateSoftwareRenderer(sdlTarget_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTex, kTex);
        // About a third of the texels are forced opaque; the rest keep a random alpha. The SDL
        // texture is filled from this array and the Texels views point straight at it, so both
        // sides sample the same picture.
        for (auto& p : texels_) p = Next() | (Next() % 3 == 0 ? 0xFF000000u : 0u);
        SDL_UpdateTexture(texture_, nullptr, texels_, kTex * 4);
    }
    void TearDown() override {
        // The texture goes before its renderer, since destroying a renderer frees its textures
        // too, and the renderer goes before the surface it draws into.
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(sdlTarget_);
        SDL_FreeSurface(ownTarget_);
    }

    std::uint32_t Next() { return static_cast<std::uint32_t>(random_()); }
    // Reaches 20 pixels past both edges, so for the width of 97 it gives -20 to 117, and many
    // shapes are cut off by the border.
    float Coordinate(int size) { return std::uniform_real_distribution<float>(-20, static_cast<float>(size) + 20)(random_); }
    SDL_Color Colour() {
        // One number supplies all four channels: 0x80402010 gives red 0x10, green 0x20, blue 0x40
        // and alpha 0x80. A second draw makes about a quarter of the colours fully opaque.
        const std::uint32_t c = Next();
        const Uint8 a = Next() % 4 == 0 ? 255 : static_cast<Uint8>(c >> 24);
        return {static_cast<Uint8>(c), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c >> 16), a};
    }
    // Both targets get the same opaque pattern.
    void Background() {
        // Treats the surface as one unbroken run of pixels. That needs rows without padding, which
        // 32-bit pixels give: 97 of them make a pitch of 388 bytes.
        for (int i = 0; i < kW * kH; ++i) {
            const std::uint32_t p = 0xFF000000u | (Next() & 0xFFFFFF);
            static_cast<std::uint32_t*>(sdlTarget_->pixels)[i] = p;
            static_cast<std::uint32_t*>(ownTarget_->pixels)[i] = p;
        }
    }
    // The largest difference of any channel, and how many pixels differ at all. A target
    // without alpha ignores the top byte.
    void ExpectSame(const std::string& what) {
        int worst = 0;
        long differing = 0;
        const std::uint32_t shown = sdlTarget_->format->Amask ? 0xFFFFFFFFu : 0xFFFFFFu;
        for (int i = 0; i < kW * kH; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t*>(sdlTarget_->pixels)[i] & shown;
            const std::uint32_t b = static_cast<std::uint32_t*>(ownTarget_->pixels)[i] & shown;
            if (a != b) ++differing;
            // Compares channel by channel, as the difference of whole pixels would mix them up.
            // 0xFF102030 against 0xFF102232 differs by 2 in green and 2 in blue, so worst is 2 and
            // the pixel still passes.
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        }
        // Exact with this SDL; another build's blitters may round a step differently.
        EXPECT_LE(worst, 2) << what << ": " << differing << " pixels differ";
    }

    SDL_Surface* sdlTarget_ = nullptr;
    SDL_Surface* ownTarget_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t texels_[kTex * kTex] = {};
    // The fixture is built anew for each test and target format, so each run starts from the same
    // point in the sequence.
    std::mt19937 random_{20};
};

TEST_P(SurfaceRasterTest, TrianglesMatchSdlsSoftwareRenderer) {
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const Texels texels{texels_, kTex, kTex, kTex};
    for (int round = 0; round < 600; ++round) {
        // The choices below cycle by 3, 2, 5 and 7, which share no factor, so 210 rounds meet each
        // combination. Round 7, for example, is blended, textured, fading and small.
        const SDL_BlendMode blend = blends[round % 3];
        // Colours in one, fading in alpha alone (a glow's halo), or changing.
        const bool textured = round % 2 == 1, gradient = round % 5 < 2, fading = round % 5 == 2, small = round % 7 == 0;
        SDL_Vertex v[3];
        const SDL_Color one = Colour();
        for (auto& vertex : v) {
            // A small triangle has its corners between -20 and 28 both ways, near the top left
            // corner, instead of across the whole target.
            vertex.position = {Coordinate(small ? 8 : kW), Coordinate(small ? 8 : kH)};
            vertex.color = gradient ? Colour() : one;
            if (fading) vertex.color.a = static_cast<Uint8>(Next());
            vertex.tex_coord = {std::uniform_real_distribution<float>(0, 1)(random_),
                                std::uniform_real_distribution<float>(0, 1)(random_)};
        }
        Background();
        // SDL takes the blend mode from the texture when there is one and from the renderer
        // otherwise, so both are set.
        if (textured) SDL_SetTextureBlendMode(texture_, blend);
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_RenderGeometry(renderer_, textured ? texture_ : nullptr, v, 3, nullptr, 0);
        // SDL may queue drawing commands; without the flush the surface could still hold only the
        // background when it is compared.
        SDL_RenderFlush(renderer_);
        SurfaceRaster(ownTarget_).Triangle(v[0], v[1], v[2], textured ? &texels : nullptr, blend);
        ExpectSame("triangle " + std::to_string(round) + (textured ? " textured" : "") + " blend " +
                   std::to_string(blend));
        // Stops at the first round that differs, so one fault doesn't report hundreds of times.
        if (HasFailure()) return;
    }
}

TEST_P(SurfaceRasterTest, RectanglesMatchSdlsFill) {
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    for (int round = 0; round < 90; ++round) {
        // Each fourth round is at most 1.5 pixels wide. As 3 and 4 share no factor, twelve rounds
        // give each blend mode a thin rectangle.
        const SDL_BlendMode blend = blends[round % 3];
        // Thin ones too: SDL fills at least one pixel each way.
        const SDL_FRect r{Coordinate(kW), Coordinate(kH), std::uniform_real_distribution<float>(0, round % 4 ? 40 : 1.5f)(random_),
                          std::uniform_real_distribution<float>(0, 30)(random_)};
        const SDL_Color c = Colour();
        Background();
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &r);
        SDL_RenderFlush(renderer_);
        SurfaceRaster(ownTarget_).FillRect(r.x, r.y, r.w, r.h, c, blend);
        ExpectSame("rectangle " + std::to_string(round));
        if (HasFailure()) return;
    }
}

TEST_P(SurfaceRasterTest, CopiesMatchSdlsBlits) {
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const Texels texels{texels_, kTex, kTex, kTex};
    for (int round = 0; round < 120; ++round) {
        const SDL_BlendMode blend = blends[round % 3];
        // Untinted, tinted, see-through; from the whole texture or a part of it.
        SDL_Color tint = round % 4 == 0 ? SDL_Color{255, 255, 255, 255} : Colour();
        if (round % 4 == 1) tint.a = 255;
        const int fx = static_cast<int>(Next() % 8), fy = static_cast<int>(Next() % 8);
        // A part runs from (fx, fy) to the far corner of the texture. With offsets of 7 at most,
        // it is at least 6 texels each way.
        const SDL_Rect from = round % 2 ? SDL_Rect{0, 0, kTex, kTex} : SDL_Rect{fx, fy, kTex - fx, kTex - fy};
        const int x = static_cast<int>(Coordinate(kW)), y = static_cast<int>(Coordinate(kH));
        Background();
        SDL_SetTextureBlendMode(texture_, blend);
        // Colour and alpha modulation stay on the texture between rounds, so they are set even
        // when the tint is plain white.
        SDL_SetTextureColorMod(texture_, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture_, tint.a);
        // Same size as the source, so SDL does a plain copy and no scaling.
        const SDL_Rect to{x, y, from.w, from.h};
        SDL_RenderCopy(renderer_, texture_, &from, &to);
        SDL_RenderFlush(renderer_);
        SurfaceRaster(ownTarget_).Copy(texels, from, x, y, tint, blend);
        ExpectSame("copy " + std::to_string(round) + " blend " + std::to_string(blend));
        if (HasFailure()) return;
    }
}

TEST_P(SurfaceRasterTest, ScaledCopiesMatchSdlsSmoothStretch) {
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const Texels texels{texels_, kTex, kTex, kTex};
    // SDL's default is nearest sampling; the smooth stretch has to be asked for.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    std::uniform_int_distribution<int> size(1, 70);
    for (int round = 0; round < 150; ++round) {
        const SDL_BlendMode blend = blends[round % 3];
        SDL_Color tint = round % 4 == 0 ? SDL_Color{255, 255, 255, 255} : Colour();
        if (round % 4 == 1) tint.a = 255;
        // Stretched and shrunk, by whole and odd factors, one texel or pixel wide, one row
        // short of the texels (as labels at fractional places are), in view and partly out.
        const int fx = static_cast<int>(Next() % 6), fy = static_cast<int>(Next() % 6);
        // The size is drawn from what remains past the offset: fx = 5 allows widths 1 to 8, and 5
        // + 8 just reaches the edge at 13.
        const SDL_Rect from = round % 2 ? SDL_Rect{0, 0, kTex, kTex}
                                        : SDL_Rect{fx, fy, 1 + static_cast<int>(Next() % (kTex - fx)), 1 + static_cast<int>(Next() % (kTex - fy))};
        SDL_Rect to{static_cast<int>(Coordinate(kW)), static_cast<int>(Coordinate(kH)), size(random_), size(random_)};
        // These rounds are odd, so the source is the whole 13 by 13 texture: the first rule gives
        // a 13 by 12 target, never an empty one, and the second squeezes 13 texels into one
        // column.
        if (round % 10 == 3) to.w = from.w, to.h = from.h - 1;
        if (round % 10 == 7) to.w = 1;
        Background();
        SDL_SetTextureBlendMode(texture_, blend);
        SDL_SetTextureColorMod(texture_, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture_, tint.a);
        SDL_RenderCopy(renderer_, texture_, &from, &to);
        SDL_RenderFlush(renderer_);
        SurfaceRaster(ownTarget_).CopyScaled(texels, from, to, tint, blend);
        ExpectSame("scaled copy " + std::to_string(round) + " blend " + std::to_string(blend));
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, SurfaceRasterTest, ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888),
                         [](const ::testing::TestParamInfo<Uint32>& info) {
                             // Becomes part of the test's name, where GoogleTest accepts only
                             // letters, digits and underscores.
                             return std::string(info.param == SDL_PIXELFORMAT_RGB888 ? "Xrgb" : "Argb");
                         });

}  // namespace
