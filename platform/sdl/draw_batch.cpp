#include "platform/sdl/draw_batch.h"

#include <cmath>

namespace platform {

SDL_Color ToSdlColor(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void DrawBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == texture_ && blend == blend_) return;
    Flush();
    texture_ = texture;
    blend_ = blend;
}

void DrawBatch::Triangles(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, std::size_t count) {
    Use(texture, blend);
    vertices_.insert(vertices_.end(), v, v + count);
}

void DrawBatch::Quad(SDL_Texture* texture, SDL_BlendMode blend, const Vec2 c[4], const Vec2 uv[4], Color color) {
    const SDL_Color col = ToSdlColor(color);
    if (col.a == 0) return;
    auto v = [&](int i) { return SDL_Vertex{{c[i].x, c[i].y}, col, {uv[i].x, uv[i].y}}; };
    const SDL_Vertex tri[6] = {v(0), v(1), v(2), v(0), v(2), v(3)};
    Triangles(texture, blend, tri, 6);
}

void DrawBatch::Fan(const std::vector<Vec2>& p, Color color, SDL_BlendMode blend) {
    const SDL_Color col = ToSdlColor(color);
    if (p.size() < 3 || col.a == 0) return;
    Use(nullptr, blend);
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        for (Vec2 q : {p[0], p[i], p[i + 1]}) vertices_.push_back({{q.x, q.y}, col, {0, 0}});
}

void DrawBatch::Line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = b - a;
    const float len = d.Length();
    if (len <= 0) return;
    const Vec2 n = Vec2{-d.y / len, d.x / len} * (width / 2);
    const Vec2 corners[4] = {a + n, b + n, b - n, a - n};
    const Vec2 uvs[4] = {};
    Quad(nullptr, SDL_BLENDMODE_BLEND, corners, uvs, color);
}

void DrawBatch::Flush() {
    if (vertices_.empty()) return;
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, blend_);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend_);
    }
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    ++drawCalls_;
    triangles_ += static_cast<long>(vertices_.size() / 3);
    vertices_.clear();
}

}  // namespace platform
