/*
 * Draws one frame of a scene: the flat backdrop layers, then the world through a perspective
 * camera, then the UI and, if wanted, the debug view. Draw runs these passes in that order, as
 * later ones paint over earlier ones, and gives them the same RenderPoses, so that a moving
 * object, what hangs on it and its collider outline agree on where it is. Passes gather their
 * items into member vectors that are cleared rather than freed, and send triangles through batch_
 * with textures from textures_ and text_. Without a main camera only the background, UI and debug
 * text appear.
 */
#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/stable_sort.h"
#include "platform/render/backdrop_sprite.h"
#include "platform/render/camera.h"
#include "platform/render/camera_projection.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_art.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/render_pose.h"
#include "platform/sdl/ui_layout.h"
#include "platform/ui/ui_components.h"

namespace platform {
namespace {

constexpr Color kFocusColour{1, 0.92f, 0.3f, 0.95f};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Positive when the points run counter-clockwise with y up: the unit square (0,0), (1,0), (1,1),
// (0,1) gives 1, and the same points in reverse give -1.
float SignedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += p[j].x * p[i].y - p[i].x * p[j].y;
    return area / 2;
}

// Needs at least one point, since the box starts out as p[0].
WorldRect Bounds(const std::vector<Vec2>& p) {
    WorldRect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (Vec2 v : p) {
        r.minX = std::min(r.minX, v.x), r.maxX = std::max(r.maxX, v.x);
        r.minY = std::min(r.minY, v.y), r.maxY = std::max(r.maxY, v.y);
    }
    return r;
}

WorldRect Grown(WorldRect r, float by) { return {r.minX - by, r.minY - by, r.maxX + by, r.maxY + by}; }

// Compares the bounding box of the points with the screen, so a turned quad near a corner may pass
// although none of it shows, but nothing visible is dropped.
bool OnScreen(const Vec2* p, int n, float w, float h) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x), y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    return x1 >= 0 && y1 >= 0 && x0 <= w && y0 <= h;
}

}  // namespace

// text_ reads settings_.fontPath, not the parameter, which has been moved from by then. Members
// are initialised in the order the class declares them, so settings_ has to be declared before
// text_.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, RenderSettings settings)
    : renderer_(renderer),
      settings_(std::move(settings)),
      textures_(renderer),
      text_(renderer, settings_.fontPath),
      batch_(renderer) {}

void SceneRenderer::Draw(const Scene& scene, float alpha, const Scene* world) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    width_ = static_cast<float>(std::max(1, w));
    height_ = static_cast<float>(std::max(1, h));
    batch_.ResetCounters();
    stats_ = {};
    const float dt = scene.time().unscaledDeltaTime;
    // A running average that takes a tenth of each new frame: 0.020 s followed by a 0.010 s frame
    // gives 0.019 s. The first frame sets it outright, and frames without a time step leave it
    // alone.
    if (dt > 0) smoothedFrameTime_ = smoothedFrameTime_ > 0 ? smoothedFrameTime_ * 0.9f + dt * 0.1f : dt;

    // With a separate world, the camera, backdrop, objects and poses come from it, while the UI,
    // the debug view and the frame time still come from `scene`.
    const Scene& shown = world ? *world : scene;
    RenderPoses& poses = poses_;
    poses.Reset(shown, alpha);
    Camera* camera = FindMainCamera(shown);
    std::optional<CameraProjection> cam;
    Color background{0.02f, 0.01f, 0.06f, 1};
    if (camera) {
        Vec3 at = camera->transform().position();
        if (!settings_.cameraFollowsTag.empty())
            if (GameObject* target = shown.FindWithTag(settings_.cameraFollowsTag)) {
                // The camera shifts by the same amount as the object it follows, so the distance
                // between them stays as simulated and the object does not shake on screen. An
                // object simulated at x 10 but drawn at 9.8 moves a camera at 12 to 11.8. Depth is
                // left alone.
                const Vec3 lag = poses.Lag(*target);
                at = at + Vec3{lag.x, lag.y, 0};
            }
        cam.emplace(at, camera->fieldOfView, width_, height_, camera->minAspect);
        camera->screenSize = {width_, height_};
        background = camera->background;
    }
    SDL_Color bg = ToSdlColor(background);
    bg.a = 255;
    batch_.BeginLayers();
    // Drawing into the surface, the clear is the backdrop's first layer, which the others hide.
    if (batch_.drawsIntoTarget()) {
        batch_.LayerFill({0, 0, w, h}, bg, SDL_BLENDMODE_NONE);
    } else {
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
    }
    if (cam) DrawBackdrop(*camera, shown);
    batch_.EndLayers();
    if (cam) DrawWorld(shown, *cam, poses);
    DrawUi(scene, cam ? &*cam : nullptr, poses);
    if (debugView) DrawDebug(scene, cam ? &*cam : nullptr, poses);
    batch_.Flush();
    text_.EndFrame();
    // Read after the last flush, so that whatever it sends is counted too.
    stats_.drawCalls = batch_.drawCalls();
    stats_.triangles = batch_.triangles();
}

void SceneRenderer::DrawBackdrop(const Camera& camera, const Scene& scene) {
    std::vector<const BackdropSprite*>& layers = backdropLayers_;
    layers.clear();
    ForEachInHierarchy(scene, [&](GameObject& o) {
        for (const auto& c : o.components())
            if (auto* b = dynamic_cast<const BackdropSprite*>(c.get()); b && b->enabled() && !b->sprite.empty())
                layers.push_back(b);
    });
    // Stable, so layers with equal sortingOrder keep the order of the hierarchy.
    StableSortInPlace(layers.begin(), layers.end(),
                      [](const BackdropSprite* a, const BackdropSprite* b) { return a->sortingOrder < b->sortingOrder; });
    // The backdrop has one scale for every layer, whatever its depth: a view 10 units high on a
    // screen of 1080 rows gives 108 pixels per unit.
    const float ppu = height_ / std::max(1e-3f, camera.backdropViewHeight);
    const Vec3 eye = camera.transform().position();
    const int screenW = static_cast<int>(width_), screenH = static_cast<int>(height_);
    auto fill = [&](int y0, int y1, Color c) {
        if (c.a <= 0 || y1 <= y0) return;
        const SDL_Color col = ToSdlColor(c);
        batch_.LayerFill({0, y0, screenW, y1 - y0}, col, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    };
    for (const BackdropSprite* layer : layers) {
        const Vec3 p = layer->transform().position(), scale = layer->transform().localScale();
        const int w = static_cast<int>(std::lround(layer->size.x * std::abs(scale.x) * ppu));
        const int h = static_cast<int>(std::lround(layer->size.y * std::abs(scale.y) * ppu));
        if (w < 1 || h < 1) continue;
        const int left = static_cast<int>(std::lround(width_ / 2 + (p.x - eye.x) * ppu - static_cast<float>(w) / 2));
        const int top = static_cast<int>(std::lround(height_ / 2 - (p.y - eye.y) * ppu - static_cast<float>(h) / 2));
        // The fills colour the rows the picture leaves free: with 720 rows, top 100 and h 400,
        // they take rows 0 to 99 and 500 to 719. They come before the view check below, because a
        // layer that has scrolled out entirely still fills the screen with one of them. Both fade
        // with the layer's alpha.
        fill(0, std::min(top, screenH), Mul(layer->fillAbove, {1, 1, 1, layer->color.a}));
        fill(std::max(0, top + h), screenH, Mul(layer->fillBelow, {1, 1, 1, layer->color.a}));
        // Every layer's texture is made at once, also for a see-through layer or one out of view,
        // so none costs a frame when it fades or scrolls in.
        const SpriteTexture t = textures_.GetSized(layer->sprite, w, h);
        if (top >= screenH || top + h <= 0) continue;
        if (!t.texture || layer->color.a <= 0) continue;
        const SDL_Color tint = ToSdlColor(layer->color);
        const SDL_BlendMode blend = layer->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // The step is never smaller than the picture, so copies cannot overlap, and with w at
        // least 1 the division and the loop below are sound.
        const int step = layer->spacing > 0 ? std::max(w, static_cast<int>(std::lround(layer->spacing * ppu))) : w;
        int x = left;
        // Moves the start by whole steps to the last copy that begins at or left of the screen's
        // edge. With a step of 200, a left of 250 becomes -150 and a left of -450 becomes -50.
        if (layer->tileHorizontal) x -= static_cast<int>(std::ceil(static_cast<float>(left) / static_cast<float>(step))) * step;
        for (; x < screenW; x += step) {
            if (x + w > 0) {
                batch_.LayerCopy(t.texture, x, top, tint, blend, t.opaque);
                ++stats_.backdropCopies;
            }
            if (!layer->tileHorizontal) break;
        }
    }
}

void SceneRenderer::DrawWorld(const Scene& scene, const CameraProjection& cam, RenderPoses& poses) {
    std::vector<WorldItem>& items = worldItems_;
    items.clear();
    // The sequence number is the item's place in the walk; the sort below uses it to settle equal
    // orders, so it must be taken before anything is reordered.
    auto add = [&](Component* c, WorldKind kind, int order) {
        items.push_back({c, kind, order, static_cast<int>(items.size())});
    };
    ForEachInHierarchy(scene, [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (dynamic_cast<BackdropSprite*>(c.get())) continue;  // drawn by DrawBackdrop
            if (auto* s = dynamic_cast<ShapeRenderer*>(c.get()))
                add(s, WorldKind::Shape, s->sortingOrder);
            else if (auto* r = dynamic_cast<SpriteRenderer*>(c.get()))
                add(r, WorldKind::Sprite, r->sortingOrder);
            else if (auto* l = dynamic_cast<LineRenderer*>(c.get()))
                add(l, WorldKind::Line, l->sortingOrder);
            else if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && !p->particles().empty())
                add(p, WorldKind::Particles, p->sortingOrder);
        }
    });
    // Ties keep the walk's order, as a stable sort would, without the buffer one takes.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    stats_.worldItems = static_cast<int>(items.size());
    for (const WorldItem& item : items) {
        // The kind was recorded next to the successful dynamic_cast, which is what makes these
        // static_casts valid. A new kind needs both its branch in the walk above and its case
        // here.
        switch (item.kind) {
            case WorldKind::Shape: DrawShape(*static_cast<ShapeRenderer*>(item.component), cam, poses); break;
            case WorldKind::Sprite: DrawSprite(*static_cast<SpriteRenderer*>(item.component), cam, poses); break;
            case WorldKind::Line: DrawLine(*static_cast<LineRenderer*>(item.component), cam, poses); break;
            case WorldKind::Particles: DrawParticles(*static_cast<ParticleSystem*>(item.component), cam, poses); break;
        }
    }
}

void SceneRenderer::DrawShape(const ShapeRenderer& shape, const CameraProjection& cam, RenderPoses& poses) {
    const ShapeStyle& style = ShapeStyles::Get(shape.style);
    if (!style.visible) return;
    // Of returns by value; binding the result to a const reference keeps it alive to the end of
    // the function, even if the pose table is rebuilt.
    const Pose2D& pose = poses.Of(shape.gameObject());
    const float z = pose.position.z;
    if (!cam.Visible(z)) return;
    std::vector<Vec2>& world = shapeWorld_;
    shape.LocalOutline(world);
    for (Vec2& p : world) p = pose.Apply(p).XY();
    // A mirroring scale turns the outline clockwise. The edge normals below point outward only for
    // a counter-clockwise one, so without this the bands would lie outside the shape and the halo
    // inside.
    if (SignedArea(world) < 0) std::reverse(world.begin(), world.end());
    const WorldRect box = Bounds(world);
    const float ppu = cam.PixelsPerUnit(z);
    // Two pixels of margin keep the cut edges of a clipped fill out of sight. The outline bands
    // and the halo further down use the full, unclipped outline.
    const WorldRect visible = Grown(cam.VisibleRect(z), 2 / ppu);
    if (!Grown(box, style.glowWidth).Overlaps(visible)) return;
    auto screen = [&](Vec2 p) { return cam.WorldToScreen({p.x, p.y, z}); };

    const Color fill = Mul(style.fill, shape.tint);
    if (!style.fillSprite.empty()) {
        const bool tiled = style.tileSize.x > 0 && style.tileSize.y > 0;
        // Tiles start at the top left of the shape's bounding box and lie along the world's axes,
        // so the pattern travels with the shape but does not turn with it. Without a tile size, a
        // single tile as large as the box stretches the sprite over the shape.
        const Vec2 tile = tiled ? style.tileSize : Vec2{box.maxX - box.minX, box.maxY - box.minY};
        const Vec2 origin = tiled ? Vec2{box.minX, box.maxY} : Vec2{box.minX, box.minY};
        const SpriteTexture t = textures_.Get(style.fillSprite, tile.y * ppu);
        std::vector<ShapeVertex>& tris = shapeTiles_;
        tris.clear();
        TileConvex(world, origin, tile, visible, tris);
        const SDL_Color col = ToSdlColor(fill);
        std::vector<SDL_Vertex>& v = vertices_;
        v.clear();
        for (const ShapeVertex& sv : tris) {
            const Vec2 s = screen(sv.position);
            v.push_back({{s.x, s.y}, col, {sv.uv.x, sv.uv.y}});
        }
        batch_.Triangles(t.texture, SDL_BLENDMODE_BLEND, v.data(), v.size());
    } else {
        std::vector<Vec2>& shown = shapeShown_;
        ClipConvex(world, visible, shown);
        for (Vec2& p : shown) p = screen(p);
        batch_.Fan(shown, fill);
    }

    const std::size_t n = world.size();
    // One pixel in world units at this depth, used to keep thin edges visible: at 50 pixels per
    // unit it is 0.02, so an outline 0.01 wide is drawn 0.03 wide.
    const float pixel = 1 / ppu;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = world[i], b = world[(i + 1) % n];
        const Vec2 d = b - a;
        const float len = d.Length();
        if (len <= 0) continue;
        const Vec2 out{d.y / len, -d.x / len};  // outward for a counter-clockwise outline
        const Vec2 uv0[4] = {};
        // The band runs inward from the edge, so an outline does not make the shape look larger
        // than its points say.
        auto band = [&](float width, Color color) {
            const Vec2 c[4] = {screen(a), screen(b), screen(b - out * width), screen(a - out * width)};
            batch_.Quad(nullptr, SDL_BLENDMODE_BLEND, c, uv0, Mul(color, shape.tint));
        };
        if (style.outlineWidth > 0) band(std::max(style.outlineWidth, 1.5f * pixel), style.outline);
        // An outward y above 0.5 means the edge faces within 60 degrees of straight up. Floors and
        // moderate slopes get the highlight; walls (0) and undersides (-1) do not.
        if (style.topEdgeWidth > 0 && out.y > 0.5f) band(std::max(style.topEdgeWidth, 2 * pixel), style.topEdge);
    }
    if (style.glowWidth > 0) {
        // Halo: opaque at the outline, fading out; the corners get wedges so it wraps round.
        const SDL_Color inner = ToSdlColor(Mul(style.glow, shape.tint));
        SDL_Color outer = inner;
        // Same colour with no alpha: under additive blending the halo's outer rim adds nothing, so
        // it ends without a visible border.
        outer.a = 0;
        const float gw = std::max(style.glowWidth, 3 * pixel);
        std::vector<SDL_Vertex>& v = vertices_;
        v.clear();
        auto vert = [&](Vec2 p, SDL_Color c) {
            const Vec2 s = screen(p);
            return SDL_Vertex{{s.x, s.y}, c, {0, 0}};
        };
        auto normal = [&](std::size_t i) {
            const Vec2 d = world[(i + 1) % n] - world[i];
            const float len = std::max(1e-6f, d.Length());
            return Vec2{d.y / len, -d.x / len};
        };
        for (std::size_t i = 0; i < n; ++i) {
            // Each edge adds three triangles: two for the band from the edge out to gw, and a
            // wedge at b between this edge's normal and the next one's, which fills the gap the
            // bands leave at an outward corner. A four-sided shape gives 36 vertices.
            const Vec2 a = world[i], b = world[(i + 1) % n], nrm = normal(i), next = normal((i + 1) % n);
            for (const SDL_Vertex& x : {vert(a, inner), vert(b, inner), vert(b + nrm * gw, outer), vert(a, inner),
                                        vert(b + nrm * gw, outer), vert(a + nrm * gw, outer), vert(b, inner),
                                        vert(b + nrm * gw, outer), vert(b + next * gw, outer)})
                v.push_back(x);
        }
        batch_.Triangles(nullptr, SDL_BLENDMODE_ADD, v.data(), v.size());
    }
    if (!style.centerSprite.empty()) {
        // Centred on the bounding box and sized by the style alone, so this sprite stays upright
        // and keeps its size when the shape turns or is scaled.
        const Vec2 c{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
        const Vec2 h = style.centerSize * 0.5f;
        const Vec2 corners[4] = {screen({c.x - h.x, c.y + h.y}), screen({c.x + h.x, c.y + h.y}),
                                 screen({c.x + h.x, c.y - h.y}), screen({c.x - h.x, c.y - h.y})};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const SpriteTexture t = textures_.Get(style.centerSprite, style.centerSize.y * ppu);
        batch_.Quad(t.texture, SDL_BLENDMODE_BLEND, corners, uvs, shape.tint);
    }
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite, const CameraProjection& cam, RenderPoses& poses) {
    if (sprite.sprite.empty()) return;
    const Pose2D& pose = poses.Of(sprite.gameObject());
    const float z = pose.position.z;
    if (!cam.Visible(z)) return;
    const float hx = sprite.size.x / 2, hy = sprite.size.y / 2;
    const Vec2 local[4] = {{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = cam.WorldToScreen(pose.Apply(local[i]));
    if (!OnScreen(corners, 4, width_, height_)) return;
    // Flipping swaps the left and right texture coordinates and leaves the corners alone, so the
    // sprite mirrors in place.
    const float u0 = sprite.flipX ? 1.0f : 0.0f, u1 = 1 - u0;
    const Vec2 uvs[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    // The height on screen goes with the request for the texture; abs is needed because a
    // mirroring scale is negative.
    const float pixels = std::abs(sprite.size.y * pose.scale.y) * cam.PixelsPerUnit(z);
    const SpriteTexture t = textures_.Get(sprite.sprite, pixels);
    batch_.Quad(t.texture, SDL_BLENDMODE_BLEND, corners, uvs, sprite.color);
}

void SceneRenderer::DrawLine(const LineRenderer& line, const CameraProjection& cam, RenderPoses& poses) {
    if (line.points.size() < 2) return;
    const bool textured = !settings_.lineSprite.empty();
    // The first point's depth sets the width of the whole line, so it does not taper when the
    // points differ in depth.
    const float ppu = cam.PixelsPerUnit(line.points[0].z);
    const float width = std::max(1.0f, line.width * ppu * (textured ? settings_.lineSpriteWidthScale : 1.0f));
    SDL_Texture* texture = textured ? textures_.Get(settings_.lineSprite, width).texture : nullptr;
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        // Points are moved to their drawn places one by one, so an end held by a moving body stays
        // attached to it while the free points remain where they are.
        const Vec3 wa = poses.Follow(line.points[i - 1]), wb = poses.Follow(line.points[i]);
        if (!cam.Visible(wa.z) || !cam.Visible(wb.z)) continue;
        const Vec2 a = cam.WorldToScreen(wa), b = cam.WorldToScreen(wb);
        const Vec2 d = b - a;
        const float len = d.Length();
        if (len <= 0) continue;
        // The segment's direction turned by a right angle, half the width long: for d = (3, 4) and
        // width 10 it is (-4, 3). Zero-length segments were skipped above, as they have no
        // direction.
        const Vec2 n = Vec2{-d.y / len, d.x / len} * (width / 2);
        const Vec2 corners[4] = {a + n, b + n, b - n, a - n};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        batch_.Quad(texture, SDL_BLENDMODE_BLEND, corners, uvs, line.color);
    }
}

void SceneRenderer::DrawParticles(const ParticleSystem& system, const CameraProjection& cam, RenderPoses& poses) {
    const Pose2D& pose = poses.Of(system.gameObject());
    if (!cam.Visible(pose.position.z)) return;
    const float ppu = cam.PixelsPerUnit(pose.position.z);
    SDL_Texture* texture = system.sprite.empty() ? nullptr : textures_.Get(system.sprite, 32).texture;
    const SDL_BlendMode blend = system.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : system.particles()) {
        // Each particle lies along its motion: x is its length, y its width.
        const Vec3 centre = system.localSpace ? pose.Apply(p.position) : Vec3{p.position.x, p.position.y, pose.position.z};
        // A particle at rest gives atan2(0, 0), which is 0, so it lies along the x axis. In local
        // space the velocity is relative to the system, hence the added rotation; the pose's scale
        // moves the particle but does not resize it.
        float heading = std::atan2(p.velocity.y, p.velocity.x) * kRadToDeg;
        if (system.localSpace) heading += pose.rotation;
        const float c = std::cos(heading * kDegToRad), s = std::sin(heading * kDegToRad);
        const Vec2 ax{c * p.size.x / 2, s * p.size.x / 2}, ay{-s * p.size.y / 2, c * p.size.y / 2};
        const Vec2 m = centre.XY();
        Vec2 corners[4];
        const Vec2 world[4] = {m - ax + ay, m + ax + ay, m + ax - ay, m - ax - ay};
        for (int i = 0; i < 4; ++i) corners[i] = cam.WorldToScreen({world[i].x, world[i].y, centre.z});
        if (!OnScreen(corners, 4, width_, height_) || p.size.y * ppu < 0.3f) continue;
        Color colour = system.color;
        // Fades evenly to nothing over the lifetime: at age 1.5 of 2 a quarter of the alpha is
        // left. The lower bound on the lifetime avoids a division by zero.
        colour.a *= std::clamp(1 - p.age / std::max(p.lifetime, 1e-3f), 0.0f, 1.0f);
        batch_.Quad(texture, blend, corners, uvs, colour);
    }
}

void SceneRenderer::DrawUi(const Scene& scene, const CameraProjection* cam, RenderPoses& poses) {
    const UiScreen screen{width_, height_};
    std::vector<UiItem>& items = uiItems_;
    CollectUi(scene, screen, cam, &poses, items);
    stats_.uiItems = static_cast<int>(items.size());
    for (const UiItem& item : items) {
        if (auto* image = dynamic_cast<Image*>(item.component)) {
            DrawImage(*image, item);
            // The ring belongs to the button on the image's own object and is drawn right after
            // that image, so items later in the list, such as a label, lie over it.
            if (auto* control = image->gameObject().GetComponent<UIButton>(); control && control->focused)
                DrawFocusRing(item.rect, screen.scale());
        }
        else if (auto* text = dynamic_cast<Text*>(item.component))
            DrawText(*text, item, screen.scale());
    }
}

namespace {

// Turns screen points about the item's pivot by its angle.
void Turn(const UiItem& item, Vec2* points, std::size_t n) {
    // Screen y points down, so a positive angle turns clockwise to the eye: at 90 degrees, a point
    // 10 pixels right of the pivot ends up 10 pixels below it.
    if (item.angle == 0) return;
    const float a = item.angle * kDegToRad, c = std::cos(a), s = std::sin(a);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 d = points[i] - item.pivot;
        points[i] = item.pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
}

}  // namespace

void SceneRenderer::TexturedFan(SDL_Texture* texture, SDL_BlendMode blend, const std::vector<Vec2>& p,
                                const std::vector<Vec2>& uv, Color color) {
    const SDL_Color col = ToSdlColor(color);
    std::vector<SDL_Vertex>& v = vertices_;
    v.clear();
    // Splits the polygon into triangles that share point 0: four points give (0, 1, 2) and (0, 2,
    // 3). This fits only polygons whose whole area can be seen from that point, and uv needs an
    // entry for each point.
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        for (std::size_t k : {std::size_t{0}, i, i + 1}) v.push_back({{p[k].x, p[k].y}, col, {uv[k].x, uv[k].y}});
    batch_.Triangles(texture, blend, v.data(), v.size());
}

void SceneRenderer::DrawImage(const Image& image, const UiItem& item) {
    const Rect& r = item.rect;
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Texture* texture = image.sprite.empty() ? nullptr : textures_.Get(image.sprite, r.h).texture;
    std::vector<Vec2>& points = imagePoints_;
    if (image.fill == ImageFill::Radial360) RadialFillPolygon(r, image.fillAmount, points);
    else points.assign({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
    if (points.size() < 3) return;
    std::vector<Vec2>& uv = imageUvs_;
    uv.clear();
    // Coordinates follow each point's place in the rectangle, so a partial radial fill uncovers
    // the picture instead of squeezing it. They must be taken before Turn, or the picture would
    // not turn with its corners.
    for (Vec2 p : points) uv.push_back({(p.x - r.x) / r.w, (p.y - r.y) / r.h});
    Turn(item, points.data(), points.size());
    TexturedFan(texture, SDL_BLENDMODE_BLEND, points, uv, image.color);
}

void SceneRenderer::DrawFocusRing(const Rect& r, float uiScale) {
    // A bright frame a little outside the control, thick enough to read on any art.
    const float t = 4 * uiScale, g = 5 * uiScale;
    // The upper and lower bars run the full width and the side bars fit between them, so no corner
    // is painted twice with the translucent colour. At scale 1 a 100 by 40 control gets bars 118
    // wide and side bars 50 high.
    const Rect sides[4] = {{r.x - g - t, r.y - g - t, r.w + 2 * (g + t), t},
                           {r.x - g - t, r.y + r.h + g, r.w + 2 * (g + t), t},
                           {r.x - g - t, r.y - g, t, r.h + 2 * g},
                           {r.x + r.w + g, r.y - g, t, r.h + 2 * g}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Rect& s : sides) {
        const Vec2 corners[4] = {{s.x, s.y}, {s.x + s.w, s.y}, {s.x + s.w, s.y + s.h}, {s.x, s.y + s.h}};
        batch_.Quad(nullptr, SDL_BLENDMODE_BLEND, corners, uvs, kFocusColour);
    }
}

void SceneRenderer::DrawText(const Text& text, const UiItem& item, float uiScale) {
    const Rect& rect = item.rect;
    // The text is requested at its final pixel size and drawn one to one, so it is not stretched:
    // size 20 at a UI scale of 1.5 asks for 30.
    const auto t = text_.Get(text.text, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * uiScale)));
    if (!t.texture) return;
    const Vec2 size{static_cast<float>(t.width), static_cast<float>(t.height)};
    const Vec2 p = TextPosition(text, rect, size, uiScale);
    Vec2 corners[4] = {p, {p.x + size.x, p.y}, p + size, {p.x, p.y + size.y}};
    Turn(item, corners, 4);
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    batch_.Quad(t.texture, SDL_BLENDMODE_BLEND, corners, uvs, text.color);
}

// Colliders, the frame rate and the optional overlay first add to one DebugDraw, which is then
// drawn in a single pass: segments through the camera, when there is one, and the text lines down
// the left side, with the overlay's lines after the frame rate.
void SceneRenderer::DrawDebug(const Scene& scene, const CameraProjection* cam, RenderPoses& poses) {
    DebugDraw draw;
    AddColliderOutlines(scene, poses, draw);
    char fps[48];
    std::snprintf(fps, sizeof fps, "%.0f fps", smoothedFrameTime_ > 0 ? 1.0 / smoothedFrameTime_ : 0.0);
    draw.Text(fps);
    if (settings_.debugOverlay) settings_.debugOverlay(scene, poses, draw);
    if (cam)
        for (const auto& s : draw.segments())
            if (cam->Visible(s.a.z) && cam->Visible(s.b.z))
                batch_.Line(cam->WorldToScreen(s.a), cam->WorldToScreen(s.b), 1.5f, s.color);
    const float scale = UiScale(width_, height_);
    const int size = static_cast<int>(std::lround(18 * scale));
    float y = height_ * 0.3f;
    for (const std::string& line : draw.text()) {
        const auto t = text_.Get(line, size);
        if (!t.texture) break;
        const Vec2 p{12 * scale, y};
        const Vec2 sz{static_cast<float>(t.width), static_cast<float>(t.height)};
        // The dark backing reaches 4 pixels past the text on either side and must be drawn first
        // to lie behind it.
        const Vec2 back[4] = {p - Vec2{4, 0}, {p.x + sz.x + 4, p.y}, p + sz + Vec2{4, 0}, {p.x - 4, p.y + sz.y}};
        const Vec2 uv0[4] = {};
        batch_.Quad(nullptr, SDL_BLENDMODE_BLEND, back, uv0, {0, 0, 0, 0.55f});
        const Vec2 corners[4] = {p, {p.x + sz.x, p.y}, p + sz, {p.x, p.y + sz.y}};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        batch_.Quad(t.texture, SDL_BLENDMODE_BLEND, corners, uvs, {0.6f, 1, 0.7f, 1});
        y += sz.y + 2;
    }
}

}  // namespace platform
