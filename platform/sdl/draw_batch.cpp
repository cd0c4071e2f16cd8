/*
 * Gathers triangles that share a texture and blend mode into one vertex list and sends them out
 * when either changes or when Flush is called. With a target surface set, a batch is drawn
 * straight into its pixels, with triangles paired into rectangles as SDL's software renderer
 * would; otherwise it goes to SDL_RenderGeometry. Direct copies and fills flush the batch first,
 * so that paint order holds. Between BeginLayers and EndLayers, layer copies and fills are queued
 * instead, and only the parts that no later layer hides are drawn.
 */
#include "platform/sdl/draw_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/sdl/surface_raster.h"

namespace platform {
namespace {

// Copies stretched to this many pixels or more are kept (see DrawBatch::Stretched).
constexpr long long kKeptStretch = 256 * 1024;

bool operator==(const SDL_Vertex& a, const SDL_Vertex& b) {
    // Exact comparison of floats works here because the corners two triangles share are copies of
    // the same numbers, as Quad makes them.
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// Whether SDL's software renderer takes triangle `p` and the next one `q` for one upright
// rectangle, which it fills or copies instead: `q` starts with `p`'s first and last corners,
// those are the top-left and bottom-right ones, and all four share one colour.
bool FormsRectangle(const SDL_Vertex* p, const SDL_Vertex* q, bool textured) {
    if (!(q[0] == p[0]) || !(q[1] == p[2])) return false;
    const SDL_FPoint a = p[0].position, c = p[2].position;
    // The shared diagonal must run between top-left and bottom-right, in either direction: (0, 0)
    // to (10, 5) passes, (0, 5) to (10, 0) does not.
    if ((a.x <= c.x) != (a.y <= c.y)) return false;
    auto corner = [&](SDL_FPoint b) { return (b.x == a.x && b.y == c.y) || (b.y == a.y && b.x == c.x); };
    if (!corner(p[1].position) || !corner(q[2].position)) return false;
    const SDL_Color k = p[0].color;
    for (const SDL_Vertex* v : {&p[1], &q[2]})
        if (v->color.r != k.r || v->color.g != k.g || v->color.b != k.b || v->color.a != k.a) return false;
    if (textured)
        for (const SDL_Vertex* v : {&p[0], &p[1], &p[2], &q[2]})
            if (v->tex_coord.x < 0 || v->tex_coord.x > 1) return false;
    return true;
}

// The texels and the place of SDL's copy for the rectangle FormsRectangle found: corners cut to
// whole pixels and texels, the place's size cut on its own, which can leave it a pixel short.
void CopyRects(const SDL_Vertex* p, const Texels& texels, SDL_Rect& from, SDL_Rect& to) {
    const bool firstIsTopLeft = p[0].position.x <= p[2].position.x;
    const SDL_Vertex& a = firstIsTopLeft ? p[0] : p[2];
    const SDL_Vertex& b = firstIsTopLeft ? p[2] : p[0];
    const float w = static_cast<float>(texels.width), h = static_cast<float>(texels.height);
    // Casts cut toward zero. On a texture 100 wide, 0.125 to 0.5 gives x 12 and width 38; the
    // reverse, 0.5 to 0.125, gives x 50 and width -37, the sign by which FlushIntoTarget knows a
    // mirrored copy. A place from 0.6 to 10.4 starts at 0 and is 9 wide.
    from.x = static_cast<int>(a.tex_coord.x * w), from.y = static_cast<int>(a.tex_coord.y * h);
    from.w = static_cast<int>(b.tex_coord.x * w - static_cast<float>(from.x));
    from.h = static_cast<int>(b.tex_coord.y * h - static_cast<float>(from.y));
    to = {static_cast<int>(a.position.x), static_cast<int>(a.position.y), static_cast<int>(b.position.x - a.position.x),
          static_cast<int>(b.position.y - a.position.y)};
}

// The pixels of a texture the software renderer holds: a streaming texture's lock hands out
// its own surface there.
bool SoftwareTexels(SDL_Texture* texture, Texels& texels) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    // The lock serves only to learn the address, which is read after the unlock. That holds for
    // the software renderer alone, so callers come here only when a target is set. The pitch is in
    // bytes and is divided by 4 to count pixels.
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_UnlockTexture(texture);
    texels = {static_cast<const std::uint32_t*>(pixels), w, h, pitch / 4};
    return true;
}

}  // namespace

SDL_Color ToSdlColor(Color c) {
    // Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void DrawBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == texture_ && blend == blend_) return;
    // Must come before the two assignments, because Flush draws the waiting vertices with the old
    // texture and blend mode.
    Flush();
    texture_ = texture;
    blend_ = blend;
}

void DrawBatch::Triangles(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, std::size_t count) {
    // `count` should be a multiple of three: the batch is read in threes from its start, so a
    // leftover vertex would shift every triangle added after it.
    Use(texture, blend);
    const std::size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), v, v + count);
    // Rounding can put a coordinate a hair outside the texture, and SDL refuses the whole
    // batch for one such coordinate: a building's wall would vanish for a frame.
    if (texture)
        for (std::size_t i = first; i < vertices_.size(); ++i)
            vertices_[i].tex_coord = {Clamp01(vertices_[i].tex_coord.x), Clamp01(vertices_[i].tex_coord.y)};
}

void DrawBatch::Quad(SDL_Texture* texture, SDL_BlendMode blend, const Vec2 c[4], const Vec2 uv[4], Color color) {
    const SDL_Color col = ToSdlColor(color);
    if (col.a == 0) return;
    auto v = [&](int i) { return SDL_Vertex{{c[i].x, c[i].y}, col, {uv[i].x, uv[i].y}}; };
    // Corners go round the outline, and both triangles start at corner 0 and share corner 2.
    // FormsRectangle looks for this very order, so an upright quad is later filled or copied as a
    // rectangle.
    const SDL_Vertex tri[6] = {v(0), v(1), v(2), v(0), v(2), v(3)};
    Triangles(texture, blend, tri, 6);
}

void DrawBatch::Fan(const std::vector<Vec2>& p, Color color, SDL_BlendMode blend) {
    const SDL_Color col = ToSdlColor(color);
    if (p.size() < 3 || col.a == 0) return;
    Use(nullptr, blend);
    // Every triangle starts at the first point, so n points give n - 2 triangles, and the outline
    // should be convex.
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        for (Vec2 q : {p[0], p[i], p[i + 1]}) vertices_.push_back({{q.x, q.y}, col, {0, 0}});
}

void DrawBatch::Line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = b - a;
    const float len = d.Length();
    // A line without length has no direction, and the next step would divide by zero.
    if (len <= 0) return;
    // Half the width to one side: from (0, 0) to (10, 0) at width 2 this is (0, 1), so the corners
    // lie at y 1 and -1.
    const Vec2 n = Vec2{-d.y / len, d.x / len} * (width / 2);
    const Vec2 corners[4] = {a + n, b + n, b - n, a - n};
    const Vec2 uvs[4] = {};
    Quad(nullptr, SDL_BLENDMODE_BLEND, corners, uvs, color);
}

// An unaccepted surface leaves no target, and drawing goes through SDL. Waiting vertices are not
// flushed here; they go to whichever target is set when Flush runs.
void DrawBatch::SetTarget(SDL_Surface* target) { target_ = SurfaceRaster::Accepts(target) ? target : nullptr; }

bool DrawBatch::FlushIntoTarget() {
    // Each false return comes before anything is drawn, so Flush can then hand the whole batch to
    // SDL without drawing part of it twice.
    if (!target_ || (blend_ != SDL_BLENDMODE_NONE && blend_ != SDL_BLENDMODE_BLEND && blend_ != SDL_BLENDMODE_ADD))
        return false;
    Texels texels;
    if (texture_ && !SoftwareTexels(texture_, texels)) return false;
    SDL_RenderFlush(renderer_);  // what SDL still holds is below these
    SurfaceRaster raster(target_);
    const Texels* source = texture_ ? &texels : nullptr;
    SDL_ScaleMode scaling = SDL_ScaleModeLinear;
    if (texture_) SDL_GetTextureScaleMode(texture_, &scaling);
    bool sdlHolds = false;
    // The raster writes pixels at once while SDL may still hold a pair given to it below. Taking
    // the raster through this function sends that pair out first, which keeps the batch's order.
    auto ours = [&] {
        if (sdlHolds) SDL_RenderFlush(renderer_), sdlHolds = false;
        return &raster;
    };
    // Pairs as SDL pairs them: a rectangle ends the pair, anything else moves it on by one.
    const SDL_Vertex* previous = nullptr;
    for (std::size_t i = 0; i + 3 <= vertices_.size(); i += 3) {
        const SDL_Vertex* t = &vertices_[i];
        if (!previous) {
            previous = t;
            continue;
        }
        // If A and B form no rectangle, A is drawn alone and B is tried with C. The two triangles
        // of a pair are neighbours in vertices_, so `previous` can be read as six vertices in a
        // row.
        if (!FormsRectangle(previous, t, texture_ != nullptr)) {
            ours()->Triangle(previous[0], previous[1], previous[2], source, blend_);
            previous = t;
            continue;
        }
        if (texture_) {
            SDL_Rect from, to;
            CopyRects(previous, texels, from, to);
            // SDL flips a copy whose texels run right to left (a sprite facing left).
            const bool mirrored = from.w < 0;
            // Turns the texels to run left to right: x 50 with width -37 becomes x 13 with width
            // 37.
            if (mirrored) from.x += from.w, from.w = -from.w;
            const bool stretched = !(from.w == to.w && from.h == to.h && !mirrored);
            // Copies without texels, or with a negative height, fail this test and are left to SDL
            // too.
            if (from.w > 0 && from.h > 0 && (scaling == SDL_ScaleModeLinear || !stretched)) {
                // The product is taken as long long so that a huge place cannot overflow an int. A
                // place of 512 by 512 just reaches the limit; smaller ones are stretched anew each
                // time. Nothing is drawn when StretchedCopy returns null.
                if (stretched && to.w > 0 && to.h > 0 && static_cast<long long>(to.w) * to.h >= kKeptStretch) {
                    if (const std::uint32_t* image = StretchedCopy(texels, from, to.w, to.h, mirrored))
                        ours()->Copy({image, to.w, to.h, to.w}, {0, 0, to.w, to.h}, to.x, to.y, previous[0].color, blend_);
                } else {
                    ours()->CopyScaled(texels, from, to, previous[0].color, blend_, mirrored);
                }
            } else {
                // SDL picks the nearest texels when told.
                SDL_RenderGeometry(renderer_, texture_, previous, 6, nullptr, 0);
                sdlHolds = true;
            }
        } else {
            const SDL_FPoint a = previous[0].position, c = previous[2].position;
            // The first corner may be the bottom-right one, hence the minimum and the absolute
            // sizes.
            ours()->FillRect(std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y),
                            previous[0].color, blend_);
        }
        previous = nullptr;
    }
    // The last triangle may still be waiting for a partner.
    if (previous) ours()->Triangle(previous[0], previous[1], previous[2], source, blend_);
    return true;
}

void DrawBatch::Copy(SDL_Texture* texture, int x, int y, SDL_Color tint, SDL_BlendMode blend) {
    // What was batched earlier belongs below this copy, so it has to be drawn first.
    Flush();
    if (Texels texels; target_ && SoftwareTexels(texture, texels)) {
        SDL_RenderFlush(renderer_);
        SurfaceRaster(target_).Copy(texels, {0, 0, texels.width, texels.height}, x, y, tint, blend);
        return;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(texture, blend);
    // Colour and alpha mods stay on a texture once set, so they are set for every copy, or an
    // earlier tint would carry over.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_Rect to{x, y, w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &to);
}

void DrawBatch::FillRect(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend) {
    Flush();
    if (target_) {
        SDL_RenderFlush(renderer_);
        SurfaceRaster(target_).FillRect(static_cast<float>(rect.x), static_cast<float>(rect.y),
                                        static_cast<float>(rect.w), static_cast<float>(rect.h), color, blend);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &rect);
}

const std::uint32_t* DrawBatch::StretchedCopy(const Texels& texels, SDL_Rect from, int width, int height, bool mirrored) {
    // Returns the kept image for this stretch, or makes it in the least recently used slot. The
    // cut rectangle is the one compared and stored. The pointer holds only until a later call
    // reuses the slot.
    if (!SurfaceRaster::CutToTexture(texels, from)) return nullptr;
    auto sameTexels = [&](const Stretched& s) {
        // The same address does not prove the same picture, since a streaming texture can be
        // rewritten in place, so the texels themselves are compared. This goes row by row because
        // the texture's rows may be longer than the part used.
        for (int y = 0; y < from.h; ++y)
            if (std::memcmp(s.texels.data() + static_cast<std::ptrdiff_t>(y) * from.w,
                            texels.pixels + static_cast<std::ptrdiff_t>(from.y + y) * texels.pitch + from.x,
                            static_cast<std::size_t>(from.w) * sizeof(std::uint32_t)) != 0)
                return false;
        return true;
    };
    Stretched* oldest = &stretched_[0];
    for (Stretched& s : stretched_) {
        if (s.source == texels.pixels && s.pitch == texels.pitch && s.from.x == from.x && s.from.y == from.y &&
            s.from.w == from.w && s.from.h == from.h && s.width == width && s.height == height && s.mirrored == mirrored &&
            sameTexels(s)) {
            s.used = ++stretchedUses_;
            return s.pixels.data();
        }
        if (s.used < oldest->used) oldest = &s;
    }
    Stretched& s = *oldest;
    // The new value is fully built before it is assigned, so the slot's two buffers pass through
    // it and come back with their memory. Their old contents are overwritten below.
    s = {texels.pixels, texels.pitch, from, width, height, mirrored, std::move(s.texels), std::move(s.pixels), ++stretchedUses_};
    // A private copy of the source texels, packed without gaps, for sameTexels to compare with
    // next time.
    s.texels.resize(static_cast<std::size_t>(from.w) * static_cast<std::size_t>(from.h));
    for (int y = 0; y < from.h; ++y)
        std::memcpy(s.texels.data() + static_cast<std::ptrdiff_t>(y) * from.w,
                    texels.pixels + static_cast<std::ptrdiff_t>(from.y + y) * texels.pitch + from.x,
                    static_cast<std::size_t>(from.w) * sizeof(std::uint32_t));
    s.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SurfaceRaster::Stretch(texels, from, width, height, mirrored, s.pixels.data());
    return s.pixels.data();
}

void DrawBatch::BeginLayers() {
    // Without a target, nothing is queued and the layer calls draw at once. The target must stay
    // set until EndLayers, because DrawLayers reads its size.
    layering_ = target_ != nullptr;
    layers_.clear();
}

void DrawBatch::LayerCopy(SDL_Texture* texture, int x, int y, SDL_Color tint, SDL_BlendMode blend, const OpaqueRuns* opaque) {
    Texels texels;
    if (!layering_ || !SoftwareTexels(texture, texels)) {
        DrawLayers();  // those given before go below it
        Copy(texture, x, y, tint, blend);
        return;
    }
    // Runs are looked up by texture row, so a set with another number of rows could be read out of
    // range; without runs the layer merely hides less. The queue holds pointers to the texels and
    // the runs, and both must live until the layers are drawn.
    if (opaque && opaque->rows() != texels.height) opaque = nullptr;
    layers_.push_back({texels, {x, y, texels.width, texels.height}, tint, blend, opaque});
}

void DrawBatch::LayerFill(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend) {
    if (!layering_) {
        FillRect(rect, color, blend);
        return;
    }
    // Empty texels mark the layer as a fill; DrawLayers tests for the null pixels.
    layers_.push_back({{}, rect, color, blend, nullptr});
}

void DrawBatch::EndLayers() {
    DrawLayers();
    layering_ = false;
}

void DrawBatch::DrawLayers() {
    if (layers_.empty()) return;
    // Triangles batched while layers were being queued are drawn here, so they come out below all
    // of those layers.
    Flush();
    SDL_RenderFlush(renderer_);
    const int width = target_->w, height = target_->h;
    // Front to back: each layer keeps what is not covered yet, then covers what it hides.
    cover_.Reset(height);
    spans_.clear();
    // With an opaque fill over 0 to 100 and a later one over 20 to 50, the later is met first and
    // keeps 20 to 50; the earlier then keeps 0 to 20 and 50 to 100. Ends are exclusive.
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        const SDL_Rect r = layer->rect;
        const bool fill = layer->texels.pixels == nullptr;
        // Everything it draws replaces the pixel, or only its opaque texels do.
        const bool solid = layer->blend == SDL_BLENDMODE_NONE || (fill && layer->blend == SDL_BLENDMODE_BLEND && layer->colour.a == 255);
        // A tint with alpha below 255 lets the pixels beneath show even through opaque texels, so
        // such a layer hides nothing, and neither does an additive one.
        const OpaqueRuns* runs = !solid && layer->blend == SDL_BLENDMODE_BLEND && layer->colour.a == 255 ? layer->opaque : nullptr;
        // Clips to the target; the sum is taken as long long because x plus width could overflow
        // an int.
        const int x0 = std::max(r.x, 0), x1 = static_cast<int>(std::min<long long>(static_cast<long long>(r.x) + r.w, width));
        layer->firstSpan = spans_.size();
        for (int y = std::max(r.y, 0); y < std::min<long long>(static_cast<long long>(r.y) + r.h, height) && x0 < x1; ++y) {
            // Asked before this layer covers the row, or the layer would hide itself.
            cover_.Uncovered(y, x0, x1, [&](int from, int to) { spans_.push_back({y, from, to}); });
            if (solid) cover_.Cover(y, x0, x1);
            else if (runs)
                for (const PixelRun* run = runs->begin(y - r.y); run != runs->end(y - r.y); ++run)
                    cover_.Cover(y, std::max(x0, r.x + run->from), std::min(x1, r.x + run->to));
        }
        // Spans are found by index, since spans_ may move in memory as it grows.
        layer->spans = spans_.size() - layer->firstSpan;
    }
    SurfaceRaster raster(target_);
    // Now in the order given, back to front, because a blended layer needs the pixels beneath it
    // finished.
    for (const Layer& layer : layers_) {
        for (std::size_t i = layer.firstSpan; i < layer.firstSpan + layer.spans; ++i) {
            // Each span is one row high. For a copy placed at x 20, a span from 25 to 40 reads 15
            // texels starting at texel 5.
            const Span& s = spans_[i];
            if (!layer.texels.pixels)
                raster.FillRect(static_cast<float>(s.from), static_cast<float>(s.y), static_cast<float>(s.to - s.from), 1,
                                layer.colour, layer.blend);
            else
                raster.Copy(layer.texels, {s.from - layer.rect.x, s.y - layer.rect.y, s.to - s.from, 1}, s.from, s.y,
                            layer.colour, layer.blend);
        }
    }
    layers_.clear();
}

void DrawBatch::Flush() {
    if (vertices_.empty()) return;
    // SDL_RenderGeometry takes the blend mode from the texture, or from the renderer when there is
    // none. It is set even with a target, because FlushIntoTarget may hand single pairs to SDL.
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, blend_);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend_);
    }
    if (!FlushIntoTarget())
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    // Counts one call per batch, whichever way it was drawn; direct copies, fills and layers are
    // not counted.
    ++drawCalls_;
    triangles_ += static_cast<long>(vertices_.size() / 3);
    vertices_.clear();
}

}  // namespace platform
