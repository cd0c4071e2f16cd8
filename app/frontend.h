#pragma once
// The game's window and pictures: the desktop window with the real-time loop, headless
// screenshots with the software renderer, and the game's art installed with the engine.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/debug_view.h"

namespace platform {
class FrameLoop;
class OffscreenRenderer;
class Scene;
class UIButton;
}  // namespace platform

namespace skyswing {

struct FrontendOptions {
    std::function<platform::UIButton*()> holdControl;   // the hold button (may return nullptr)
    std::function<void(const std::string& key)> onKey;  // Enter, Escape, ...
    std::function<void()> beforeFrame;                  // called once per frame before the loop runs it
    std::function<void()> onFocusLost;                  // the window lost focus or was minimised
    std::function<double(double measured)> frameTime;   // a replay's recorded frame times
    bool watchOnly = false;                             // a replay: no input but closing the window
    std::function<void()> onControllerUnplugged;        // a game controller went away
    std::string fontPath;  // empty: SKYSWING_FONT, else /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    // Adds the game's own lines and text (the sweep's rays) to the debug view.
    std::function<void(platform::DebugDraw&)> debugOverlay;
    // Before each drawn frame: the scene whose world to draw instead (a replay's), or null.
    std::function<const platform::Scene*(float alpha)> worldToDraw;
    int width = 1280, height = 720;  // the window's first size, and the screenshot's
};

// Opens the window and runs the scene with the real-time driver until quit. Returns the exit code.
int RunWindowed(platform::Scene& scene, platform::FrameLoop& loop, const FrontendOptions& options);
// Draws the scene's current state (interpolation alpha `alpha`) with the software renderer at
// the options' size and saves a PNG.
bool SaveScreenshot(platform::Scene& scene, float alpha, const std::string& path, const FrontendOptions& options,
                    std::string& error);
// The software renderer at the options' size, drawing as the window does (check `ok()`).
[[nodiscard]] std::unique_ptr<platform::OffscreenRenderer> MakeOffscreenRenderer(const FrontendOptions& options);
// Registers the painter of app/art with SpriteArt (idempotent).
void InstallGameArt();
// The font file the options lead to.
[[nodiscard]] std::string ResolveFontPath(const FrontendOptions& options);

}  // namespace skyswing
