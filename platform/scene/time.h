#pragma once
// The engine's clocks, read once at the start of each frame so that every component sees the
// same moment. Game code reads time from here and never from a clock of its own.

namespace platform {

struct Time {
    float deltaTime = 0;          // scaled frame time (0 while time scale is 0)
    float unscaledDeltaTime = 0;  // real frame time
    double realDeltaTime = 0;     // real frame time exactly as the driver gave it (recordings replay it)
    float fixedDeltaTime = 0.02f; // physics step length
    double time = 0;              // game time: sum of scaled frame time (physics steps in steps)
    double realtimeSinceStartup = 0;
    float timeScale = 1;          // 0 stops physics steps, game-time waits and scaled frame time
    long frameCount = 0;
    bool inFixedStep = false;     // true while physics steps run; `time` is then the step's time

    // Settings the game asks of the platform; the drivers honour them.
    bool vSync = true;
    int targetFrameRate = -1;     // -1: as fast as the display allows
    bool quitRequested = false;
    bool fullscreen = false;      // a window fills the screen

    // False when no frame of the session is ever drawn (a headless run that keeps no picture):
    // what only shows on screen then need not be worked out at all.
    bool framesDrawn = true;
};

}  // namespace platform
