#pragma once
// Draws a scene's frame to an SDL renderer: the backdrop, the world's shapes, sprites and lines
// through the main camera (moving bodies at their interpolated poses), the UI on top, and the
// debug view when it is on.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/shape_renderer.h"
#include "platform/sdl/debug_view.h"
#include "platform/sdl/draw_batch.h"
#include "platform/sdl/render_pose.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_layout.h"
#include "platform/sdl/texture_cache.h"

namespace platform {

class BackdropSprite;
class Camera;
class CameraProjection;
class Image;
class LineRenderer;
class ParticleSystem;
class Scene;
class ShapeRenderer;
class SpriteRenderer;
class Text;
struct Rect;
struct UiItem;

struct RenderSettings {
    std::string fontPath;
    // The sprite drawn along line renderers (empty: flat colour); the drawn band is
    // `lineSpriteWidthScale` times the line's width, leaving the sprite room for a halo.
    std::string lineSprite;
    float lineSpriteWidthScale = 1;
    // The camera is drawn as far ahead as this object's interpolation moves it, so a camera that
    // follows it does not judder against it. Empty: none.
    std::string cameraFollowsTag;
    // Adds the game's own lines and text to the debug view.
    std::function<void(const Scene&, RenderPoses&, DebugDraw&)> debugOverlay;
};

struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    int worldItems = 0;
    int uiItems = 0;
    int backdropCopies = 0;  // unscaled copies of backdrop sprites
};

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, RenderSettings settings);

    // Draws the whole frame at interpolation fraction `alpha`; the caller presents it. With
    // `world`, the backdrop and the world come from that scene (a replay's) under `scene`'s UI.
    void Draw(const Scene& scene, float alpha, const Scene* world = nullptr);

    // The surface SDL's software renderer draws to (null for any other renderer): the
    // renderer then draws most of the frame into it itself, the same picture but faster.
    void SetTarget(SDL_Surface* target) { batch_.SetTarget(target); }

    bool debugView = false;
    [[nodiscard]] const FrameStats& stats() const { return stats_; }
    [[nodiscard]] RenderSettings& settings() { return settings_; }

private:
    void DrawBackdrop(const Camera& camera, const Scene& scene);
    void DrawWorld(const Scene& scene, const CameraProjection& cam, RenderPoses& poses);
    void DrawShape(const ShapeRenderer& shape, const CameraProjection& cam, RenderPoses& poses);
    void DrawSprite(const SpriteRenderer& sprite, const CameraProjection& cam, RenderPoses& poses);
    void DrawLine(const LineRenderer& line, const CameraProjection& cam, RenderPoses& poses);
    void DrawParticles(const ParticleSystem& system, const CameraProjection& cam, RenderPoses& poses);
    void DrawUi(const Scene& scene, const CameraProjection* cam, RenderPoses& poses);
    void DrawImage(const Image& image, const UiItem& item);
    void DrawFocusRing(const Rect& rect, float uiScale);
    void DrawText(const Text& text, const UiItem& item, float uiScale);
    void DrawDebug(const Scene& scene, const CameraProjection* cam, RenderPoses& poses);
    void TexturedFan(SDL_Texture* texture, SDL_BlendMode blend, const std::vector<Vec2>& screen,
                     const std::vector<Vec2>& uv, Color color);

    SDL_Renderer* renderer_;
    RenderSettings settings_;
    TextureCache textures_;
    TextCache text_;
    DrawBatch batch_;
    FrameStats stats_;
    float width_ = 0, height_ = 0;
    float smoothedFrameTime_ = 0;
    enum class WorldKind { Shape, Sprite, Line, Particles };
    struct WorldItem {
        Component* component;
        WorldKind kind;
        int order;
        int sequence;  // place in the walk: ties are drawn in it
    };
    // Lists a frame fills and empties again, kept so that drawing allocates nothing.
    std::vector<WorldItem> worldItems_;
    std::vector<const BackdropSprite*> backdropLayers_;
    std::vector<UiItem> uiItems_;
    RenderPoses poses_;
    std::vector<Vec2> shapeWorld_, shapeShown_, imagePoints_, imageUvs_;
    std::vector<ShapeVertex> shapeTiles_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace platform
