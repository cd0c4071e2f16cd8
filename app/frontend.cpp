/*
 * Connects the game to the engine's two ways of drawing, a live window and an offscreen renderer
 * that saves PNG files. Both paths install the game's art first and take their render settings
 * from the same Settings function, so a screenshot uses the same font, rope sprite and debug view
 * as the window. The caller's FrontendOptions supply the size and the hooks.
 */
#include "app/frontend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/art/game_art.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_art.h"
#include "platform/scene/scene.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/render_pose.h"
#include "platform/sdl/window_runner.h"

namespace skyswing {
namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The rope's line texture has its core in the middle of a wide halo.
constexpr float kRopeHaloScale = 3.5f;

platform::RenderSettings Settings(const FrontendOptions& options) {
    platform::RenderSettings s;
    s.fontPath = ResolveFontPath(options);
    s.lineSprite = "rope";
    s.lineSpriteWidthScale = kRopeHaloScale;
    s.cameraFollowsTag = "Player";
    // The overlay is captured by value, so the stored callback does not depend on `options` still
    // being alive.
    s.debugOverlay = [overlay = options.debugOverlay](const platform::Scene& scene, platform::RenderPoses& poses,
                                                      platform::DebugDraw& draw) {
        if (platform::GameObject* player = scene.FindWithTag("Player")) {
            const platform::Vec3 at = poses.Of(*player).position;
            if (platform::GameObject* rope = scene.Find("Rope"))
                draw.Line(at, rope->transform().position(), {1, 0.3f, 0.8f, 0.9f});
            if (auto* body = player->GetComponent<platform::Rigidbody2D>()) {
                char line[64];
                std::snprintf(line, sizeof line, "speed %.1f", static_cast<double>(body->velocity().Length()));
                draw.Text(line);
            }
        }
        // Runs even when the scene has no player. The test matters because calling an empty
        // std::function throws.
        if (overlay) overlay(draw);
    };
    return s;
}

}  // namespace

// The first non-empty choice wins: the option, then SKYSWING_FONT, then the default. A variable
// set to an empty string counts as unset, and whether the file exists is not checked here.
std::string ResolveFontPath(const FrontendOptions& options) {
    if (!options.fontPath.empty()) return options.fontPath;
    if (const char* env = std::getenv("SKYSWING_FONT"); env && *env) return env;
    return kDefaultFont;
}

void InstallGameArt() { art::Install(); }

int RunWindowed(platform::Scene& scene, platform::FrameLoop& loop, const FrontendOptions& options) {
    InstallGameArt();
    platform::WindowOptions w;
    w.title = "Skyswing";
    w.width = options.width;
    w.height = options.height;
    w.render = Settings(options);
    w.holdControl = options.holdControl;
    w.onKey = options.onKey;
    w.beforeFrame = options.beforeFrame;
    w.onFocusLost = options.onFocusLost;
    w.frameTime = options.frameTime;
    w.watchOnly = options.watchOnly;
    w.onControllerUnplugged = options.onControllerUnplugged;
    w.worldToDraw = options.worldToDraw;
    w.paintAhead = art::AllGameSprites();
    std::string error;
    // Failure is reported on stderr and becomes exit code 1; a normal return from the window gives
    // 0.
    if (!platform::RunInWindow(scene, loop, w, error)) {
        std::cerr << "skyswing: cannot open a window (" << error
                  << "). Without a display, run with --headless --seconds N (and --screenshot FILE.png for a picture).\n";
        return 1;
    }
    return 0;
}

std::unique_ptr<platform::OffscreenRenderer> MakeOffscreenRenderer(const FrontendOptions& options) {
    InstallGameArt();
    return std::make_unique<platform::OffscreenRenderer>(options.width, options.height, Settings(options));
}

bool SaveScreenshot(platform::Scene& scene, float alpha, const std::string& path, const FrontendOptions& options,
                    std::string& error) {
    // A new renderer is built for each screenshot. `error` is filled here if it could not be set
    // up, otherwise by SavePng.
    const auto renderer = MakeOffscreenRenderer(options);
    if (!renderer->ok()) {
        error = renderer->error();
        return false;
    }
    // Without a worldToDraw hook a null world is passed, the same value the hook gives when there
    // is no other scene to show.
    renderer->Draw(scene, alpha, options.worldToDraw ? options.worldToDraw(alpha) : nullptr);
    return renderer->SavePng(path, error);
}

}  // namespace skyswing
