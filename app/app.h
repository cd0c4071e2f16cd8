#pragma once

namespace skyswing {

// The game executable: parses flags, builds the scene and runs it headless or in a window.
int RunApp(int argc, char** argv);

}  // namespace skyswing
