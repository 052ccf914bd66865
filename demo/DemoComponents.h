// The demo components (Spin, DemoCounter, DemoSpawner) and where their scenes live. The game
// never uses them: they exercise every field kind in the scene, console and end-to-end tests,
// and fill the window test's and the render benchmark's scene.
#pragma once

#include <filesystem>

namespace demo {

// Makes the demo classes nameable in data files (besides the host's and the game's own).
void RegisterDemoComponents();

// The demo's own assets folder (scenes/demo.json, scenes/window_demo.json, templates/).
std::filesystem::path AssetsDir();

}  // namespace demo
