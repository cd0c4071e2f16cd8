#pragma once
// Collects triangles and hands them to SDL in one call per run of the same texture and blend
// mode, so a busy frame costs a few draw calls instead of thousands. Given the surface a
// software renderer draws to, it draws the triangles into it itself, to the same pixels and
// several times faster.
#include <SDL.h>

#include <array>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/layer_cover.h"
#include "platform/sdl/surface_raster.h"

namespace platform {

[[nodiscard]] SDL_Color ToSdlColor(Color c);

class DrawBatch {
public:
    explicit DrawBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Three vertices per triangle. A null texture draws vertex colours alone.
    void Triangles(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, std::size_t count);
    // A quad from its four corners in order (screen pixels) and their texture coordinates.
    void Quad(SDL_Texture* texture, SDL_BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    // A convex fan (first point the hub) in one colour.
    void Fan(const std::vector<Vec2>& points, Color color, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // A screen-space segment `width` pixels wide.
    void Line(Vec2 a, Vec2 b, float width, Color color);
    // An unscaled copy of the whole texture with its top-left at (x, y), and a filled
    // rectangle: drawn in order with the triangles.
    void Copy(SDL_Texture* texture, int x, int y, SDL_Color tint, SDL_BlendMode blend);
    void FillRect(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend);
    // Layers given between BeginLayers and EndLayers (the backdrop's) are drawn at EndLayers in
    // the order given, on a target surface each without the pixels that the opaque parts of those
    // after it hide. `opaque` (may be null) lists the texture's opaque runs.
    void BeginLayers();
    void LayerCopy(SDL_Texture* texture, int x, int y, SDL_Color tint, SDL_BlendMode blend, const OpaqueRuns* opaque);
    void LayerFill(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend);
    void EndLayers();
    void Flush();
    // The surface the renderer draws to, when it is SDL's software renderer; null draws
    // through SDL.
    void SetTarget(SDL_Surface* target);
    [[nodiscard]] bool drawsIntoTarget() const { return target_ != nullptr; }

    [[nodiscard]] int drawCalls() const { return drawCalls_; }
    [[nodiscard]] long triangles() const { return triangles_; }
    void ResetCounters() { drawCalls_ = 0, triangles_ = 0; }

private:
    void Use(SDL_Texture* texture, SDL_BlendMode blend);
    bool FlushIntoTarget();
    void DrawLayers();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices_;
    SDL_Surface* target_ = nullptr;
    struct Layer {
        Texels texels;  // none: a fill
        SDL_Rect rect;
        SDL_Color colour;
        SDL_BlendMode blend;
        const OpaqueRuns* opaque;
        std::size_t firstSpan = 0, spans = 0;
    };
    struct Span {
        int y, from, to;
    };
    // Large stretched copies (the game-over screen's dimmer and panel), kept from frame to frame;
    // each keeps the texels it came from, so a texture whose pixels changed is stretched again.
    struct Stretched {
        const std::uint32_t* source = nullptr;
        int pitch = 0;
        SDL_Rect from{};
        int width = 0, height = 0;
        bool mirrored = false;
        std::vector<std::uint32_t> texels, pixels;
        long used = 0;
    };
    const std::uint32_t* StretchedCopy(const Texels& texels, SDL_Rect from, int width, int height, bool mirrored);
    std::array<Stretched, 4> stretched_;
    long stretchedUses_ = 0;
    bool layering_ = false;
    std::vector<Layer> layers_;
    std::vector<Span> spans_;
    LayerCover cover_;
    int drawCalls_ = 0;
    long triangles_ = 0;
};

}  // namespace platform
