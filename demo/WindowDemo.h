// The window demo: demo/assets/scenes/window_demo.json (lit primitives on a floor, fog, a spark
// effect, 3D texts, a UI panel with a button that switches between two virtual cameras, which
// the brain blends, and a slider), with options for measuring. Used by the window test and the
// frame-time benchmark.
#pragma once

namespace host {
class World;
class AssetLibrary;
}  // namespace host

namespace demo {

struct WindowDemoOptions {
    bool skybox = false;   // the camera clears with the gradient sky instead of a solid colour
    int extraObjects = 0;  // a grid of this many more boxes (for measuring)
};

// The camera's clear colour when not using the sky.
inline constexpr float kWindowDemoClear[3] = {0.85f, 0.4f, 0.6f};

inline constexpr const char* kWindowDemoScene = "scenes/window_demo.json";

// Loads the demo scene through `assets`, an AssetLibrary rooted at demo::AssetsDir() (throws
// SceneLoadError when it does not load), and adds what the options ask for. The scene's classes
// must be registered (RegisterGfxComponents, RegisterCameraComponents, RegisterUiComponents,
// RegisterSceneComponents).
void BuildWindowDemo(host::World& world, host::AssetLibrary& assets, const WindowDemoOptions& options = {});

}  // namespace demo
