#pragma once
// Draws triangles and rectangles straight into a 32-bit xRGB surface the way SDL's software
// renderer draws them (vertices cut to whole pixels, pixel centres tested with the top-left
// rule, nearest texels, SDL's blending arithmetic), so the picture stays the same, but row by
// row over the covered span of each triangle and without SDL's scratch surface per blended
// triangle, which is where a busy frame spent most of its time.
#include <SDL.h>

#include <cstdint>

namespace platform {

// A texture's pixels, 32-bit ARGB.
struct Texels {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // in pixels
};

// SDL's software renderer, whose surface SurfaceRaster may draw into.
[[nodiscard]] bool IsSoftwareRenderer(SDL_Renderer* renderer);

class SurfaceRaster {
public:
    // The target must pass `Accepts`.
    explicit SurfaceRaster(SDL_Surface* target);

    // ARGB8888 or XRGB8888, the formats of the offscreen pictures and of X11 windows.
    [[nodiscard]] static bool Accepts(const SDL_Surface* target);

    // NONE, BLEND and ADD; `texels` null draws the vertex colours alone.
    void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texels* texels,
                  SDL_BlendMode blend);
    // The texels of `from` copied unscaled with their top-left at (x, y), tinted by `tint` as
    // SDL tints a copy.
    void Copy(const Texels& texels, SDL_Rect from, int x, int y, SDL_Color tint, SDL_BlendMode blend);
    // The texels of `from` stretched over `to` with SDL's smooth (bilinear) filter, then put
    // down as `Copy` puts them; without SDL's scratch image the size of `to`.
    // `mirrored` turns it left for right, as SDL flips a copy.
    void CopyScaled(const Texels& texels, SDL_Rect from, SDL_Rect to, SDL_Color tint, SDL_BlendMode blend,
                    bool mirrored = false);
    // What of `from` lies in the texture, which SDL stretches over the whole place; false: none.
    static bool CutToTexture(const Texels& texels, SDL_Rect& from);
    // The stretch CopyScaled puts down, w x h pixels into `out`; false when `from` holds no texel.
    static bool Stretch(const Texels& texels, SDL_Rect from, int w, int h, bool mirrored, std::uint32_t* out);
    // An upright rectangle in one colour from its top-left corner.
    void FillRect(float x, float y, float w, float h, SDL_Color color, SDL_BlendMode blend);

private:
    std::uint32_t* pixels_;
    int width_, height_, pitch_;
    bool alpha_;  // the target keeps an alpha channel
};

}  // namespace platform
