#pragma once
// The game in a desktop window: a resizable, high-DPI aware SDL window whose frames are paced
// by the engine's real-time driver at the scene's target frame rate and vertical sync setting.
// Closing the window quits through the scene, so components hear of it.
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/scene_renderer.h"

namespace platform {

class FrameLoop;
class Scene;
class UIButton;

struct WindowOptions {
    std::string title = "Window";
    int width = 1280, height = 720;
    RenderSettings render;
    std::function<UIButton*()> holdControl;
    std::function<void(const std::string& keyName)> onKey;
    std::function<void()> beforeFrame;
    std::function<void()> onFocusLost;
    // A recording played back: its frame times, and no input but closing the window.
    std::function<double(double measured)> frameTime;
    bool watchOnly = false;
    std::function<void()> onControllerUnplugged;
    // Called before each drawn frame: a scene whose world to draw instead of the scene's (a
    // replay's), or null for the scene's own.
    std::function<const Scene*(float alpha)> worldToDraw;
    // Sprites painted ahead while the window runs (see ArtPainter), in the order given.
    std::vector<std::string> paintAhead;
};

// Runs until the window closes or the scene asks to quit. False, with `error`, when no window
// could be opened (no display).
bool RunInWindow(Scene& scene, FrameLoop& loop, const WindowOptions& options, std::string& error);

}  // namespace platform
