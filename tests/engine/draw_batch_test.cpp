/*
 * Holds the batch's own drawing into a surface to the picture SDL's software renderer makes, pixel
 * for pixel. Each test builds two Sides of equal size and gives both the same texels, clear colour
 * and draw calls; only one batch gets its surface as a target. Both are flushed before their
 * surfaces are compared, and a single differing pixel fails. The tests cover single shapes, layers
 * that hide one another, and a large stretch repeated over several rounds.
 */
#include "platform/sdl/draw_batch.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <random>
#include <string>
#include <vector>

using platform::DrawBatch;

namespace {

// One SDL software renderer drawing a batch itself and one whose batch draws into its surface.
struct Side {
    // The members depend on their order of declaration: the renderer is made from the surface and
    // the batch from the renderer, so moving one up would hand on an unset pointer.
    explicit Side(int w = 120, int h = 80) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    SDL_Surface* surface;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = nullptr;
    DrawBatch batch{renderer};
    // Goes against the order of creation: the texture before the renderer that owns it, and the
    // surface last because the renderer draws into it.
    ~Side() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST(DrawBatch, DrawingIntoTheSurfaceGivesSdlsPicture) {
    Side sdl, own;
    // The one difference between the two sides. Without a target the batch of sdl goes through its
    // renderer.
    own.batch.SetTarget(own.surface);
    std::mt19937 random(5);
    std::uint32_t texels[17 * 11];
    // About half the texels are forced opaque and the rest keep a random alpha, so both solid and
    // blended pixels occur.
    for (auto& t : texels) t = static_cast<std::uint32_t>(random()) | (random() % 2 ? 0xFF000000u : 0u);
    for (Side* side : {&sdl, &own}) {
        side->texture = SDL_CreateTexture(side->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 17, 11);
        SDL_UpdateTexture(side->texture, nullptr, texels, 17 * 4);
        SDL_SetTextureScaleMode(side->texture, SDL_ScaleModeLinear);  // as the game's art is
        SDL_SetRenderDrawColor(side->renderer, 30, 40, 90, 255);
        SDL_RenderClear(side->renderer);
    }
    // Gives the same draw call to both sides, so the two pictures can only part through the way
    // they are drawn.
    auto both = [&](auto&& draw) {
        draw(sdl);
        draw(own);
    };
    const platform::Vec2 whole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Corners run clockwise from the top left, the order of the texture corners in whole, so the
    // texture lands upright.
    auto quad = [](float x, float y, float w, float h) {
        return std::array<platform::Vec2, 4>{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
    };
    // Upright rectangles, which SDL fills or copies: one texel a pixel at whole and at
    // fractional places, scaled, untextured; then turned ones, which it draws as triangles.
    for (const auto& r : {quad(3, 4, 17, 11), quad(30.6f, 2.3f, 17, 11), quad(60, 10, 40, 20), quad(-5, 60, 17, 11)})
        both([&](Side& s) { s.batch.Quad(s.texture, SDL_BLENDMODE_BLEND, r.data(), whole, {1, 0.8f, 0.6f, 0.9f}); });
    // Swaps left and right in the texture corners while the quad's own corners stay in order.
    const platform::Vec2 mirrored[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    // Mirrored, as a sprite facing left is: scaled, and one texel a pixel, tinted, partly out of view.
    for (const auto& r : {quad(70.7f, 55.4f, 5, 20), quad(-3.3f, 30.2f, 17, 11)})
        both([&](Side& s) { s.batch.Quad(s.texture, SDL_BLENDMODE_BLEND, r.data(), mirrored, {0.5f, 1, 1, 0.8f}); });
    both([&](Side& s) { s.batch.Copy(s.texture, 90, 50, {200, 255, 255, 128}, SDL_BLENDMODE_BLEND); });
    // The second bar is 0.4 pixels wide, from 50.5 to 50.9, so both its edges fall within one
    // pixel column and the rounding decides what is drawn.
    for (const auto& r : {quad(10, 40, 30, 12), quad(50.5f, 45.2f, 0.4f, 20)})
        both([&](Side& s) { s.batch.Quad(nullptr, SDL_BLENDMODE_BLEND, r.data(), whole, {0.2f, 1, 0.4f, 0.5f}); });
    // A slanted shape whose lowest corner, at y 85, lies below the 80 rows of the surface, so it
    // is clipped as well.
    const platform::Vec2 turned[4] = {{20, 70}, {50, 60}, {58, 75}, {28, 85}};
    both([&](Side& s) { s.batch.Quad(s.texture, SDL_BLENDMODE_ADD, turned, whole, {1, 1, 1, 0.7f}); });
    both([&](Side& s) { s.batch.Line({70, 70}, {115, 35}, 3, {1, 0.3f, 0.8f, 0.8f}); });
    both([&](Side& s) { s.batch.FillRect({0, 0, 120, 3}, {255, 200, 0, 100}, SDL_BLENDMODE_BLEND); });
    both([&](Side& s) {
        // The batch hands over what it still holds first; only then can SDL's own queue be run.
        // The other way round, draws could be missing from the pixels.
        s.batch.Flush();
        SDL_RenderFlush(s.renderer);
    });

    long differing = 0;
    for (int i = 0; i < 120 * 80; ++i)
        if (static_cast<std::uint32_t*>(sdl.surface->pixels)[i] != static_cast<std::uint32_t*>(own.surface->pixels)[i])
            ++differing;
    // No tolerance: an alpha rounded differently by one step already counts as a differing pixel.
    EXPECT_EQ(differing, 0);
}

}  // namespace

TEST(DrawBatch, LayersSkipWhatTheOnesInFrontHideAndKeepSdlsPicture) {
    Side sdl, own;
    own.batch.SetTarget(own.surface);
    std::mt19937 random(8);
    // A layer with wide opaque bands, gaps and see-through texels between them.
    constexpr int kW = 90, kH = 30;
    std::vector<std::uint32_t> texels(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t rgb = static_cast<std::uint32_t>(random()) & 0xFFFFFF;
            // Columns 0 to 29 and 60 to 89 are opaque from row 6 down. Columns 30 to 59 and the
            // top six rows hold the see-through texels.
            const bool band = (x / 30) % 2 == 0 && y > 5;
            texels[y * kW + x] = rgb | (band ? 0xFF000000u : (random() % 3 == 0 ? 0u : 0x80000000u));
        }
    // Tells the batch where the texture is opaque; it must be built from the same texels that are
    // uploaded, or layers behind would be skipped where they show through.
    const platform::OpaqueRuns runs(kW, kH, [&](int x, int y) { return texels[y * kW + x] >> 24 == 255; });
    // One texture whose pixels the batch cannot read: SDL draws it, in its place among the layers.
    SDL_Texture* unreadable[2] = {};
    for (Side* side : {&sdl, &own}) {
        side->texture = SDL_CreateTexture(side->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
        SDL_UpdateTexture(side->texture, nullptr, texels.data(), kW * 4);
        // The comparison serves as the index: 0 for sdl and 1 for own. Each side needs its own
        // texture, since a texture belongs to one renderer.
        SDL_Texture*& u = unreadable[side == &own];
        u = SDL_CreateTexture(side->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
        SDL_UpdateTexture(u, nullptr, texels.data(), kW * 4);
        SDL_SetTextureBlendMode(u, SDL_BLENDMODE_BLEND);
    }
    auto layers = [&](Side& s) {
        // Layers are given from back to front, and EndLayers closes the set before the flush.
        s.batch.BeginLayers();
        s.batch.LayerFill({0, 0, 120, 80}, {20, 10, 60, 255}, SDL_BLENDMODE_NONE);
        s.batch.LayerCopy(s.texture, -10, 2, {255, 255, 255, 255}, SDL_BLENDMODE_NONE, &runs);  // hides all it spans
        s.batch.LayerFill({0, 40, 120, 30}, {200, 100, 0, 120}, SDL_BLENDMODE_BLEND);         // hides nothing
        s.batch.LayerCopy(unreadable[&s == &own], 20, 10, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, &runs);
        s.batch.LayerCopy(s.texture, 40, 20, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, &runs);
        s.batch.LayerCopy(s.texture, 5, 28, {255, 180, 90, 200}, SDL_BLENDMODE_BLEND, &runs);  // see-through: hides nothing
        s.batch.LayerCopy(s.texture, 35, 45, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, &runs);
        // Covers rows 70 to 79 completely, including the lower end of the layer before it, which
        // spans rows 45 to 74.
        s.batch.LayerFill({0, 70, 120, 10}, {0, 200, 90, 255}, SDL_BLENDMODE_NONE);
        s.batch.EndLayers();
        s.batch.Flush();
        SDL_RenderFlush(s.renderer);
    };
    layers(sdl);
    layers(own);
    // These are not held by Side, so they are destroyed here, while both renderers still exist.
    for (SDL_Texture* u : unreadable) SDL_DestroyTexture(u);
    long differing = 0;
    for (int i = 0; i < 120 * 80; ++i)
        if (static_cast<std::uint32_t*>(sdl.surface->pixels)[i] != static_cast<std::uint32_t*>(own.surface->pixels)[i])
            ++differing;
    EXPECT_EQ(differing, 0);
}

TEST(DrawBatch, AScreenSizedStretchIsKeptUntilItsTexelsChange) {
    constexpr int kW = 640, kH = 420;
    Side sdl(kW, kH), own(kW, kH);
    own.batch.SetTarget(own.surface);
    std::mt19937 random(3);
    std::uint32_t texels[37 * 23];
    for (auto& t : texels) t = static_cast<std::uint32_t>(random());
    for (Side* side : {&sdl, &own}) {
        side->texture = SDL_CreateTexture(side->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 37, 23);
        SDL_SetTextureScaleMode(side->texture, SDL_ScaleModeLinear);
    }
    const platform::Vec2 whole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const platform::Vec2 screen[4] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    // Drawn three times: stretched, kept, and stretched again once the texture's pixels changed.
    for (int round = 0; round < 3; ++round) {
        // Round 1 uploads nothing, so a kept stretch still fits. Round 2 brings new texels, and a
        // stretch kept past that would differ from SDL's.
        if (round != 1) {
            for (auto& t : texels) t = static_cast<std::uint32_t>(random());
            for (Side* side : {&sdl, &own}) SDL_UpdateTexture(side->texture, nullptr, texels, 37 * 4);
        }
        for (Side* side : {&sdl, &own}) {
            SDL_SetRenderDrawColor(side->renderer, 30, 40, 90, 255);
            // The quad is see-through, so without clearing, each round would blend over the one
            // before.
            SDL_RenderClear(side->renderer);
            side->batch.Quad(side->texture, SDL_BLENDMODE_BLEND, screen, whole, {0.05f, 0.02f, 0.12f, 0.75f});
            side->batch.Flush();
            SDL_RenderFlush(side->renderer);
        }
        long differing = 0;
        for (int i = 0; i < kW * kH; ++i)
            if (static_cast<std::uint32_t*>(sdl.surface->pixels)[i] != static_cast<std::uint32_t*>(own.surface->pixels)[i])
                ++differing;
        // Checked within each round, as the next one draws over this picture.
        EXPECT_EQ(differing, 0) << "round " << round;
    }
}
