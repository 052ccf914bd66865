// A small scene that shows what the renderer and the UI do: lit primitives on a floor, fog, a
// spark effect, 3D texts, a UI panel with a button that switches between two virtual cameras
// (the brain blends) and a slider. Used by the window test and as a smoke test by hand.
#pragma once

namespace host {

class World;

struct WindowDemoOptions {
    bool skybox = false;  // the camera clears with the gradient sky instead of a solid colour
    int extraObjects = 0; // a grid of this many more boxes (for measuring)
};

// The camera's clear colour when not using the sky.
inline constexpr float kWindowDemoClear[3] = {0.85f, 0.4f, 0.6f};

void BuildWindowDemo(World& world, const WindowDemoOptions& options = {});

}  // namespace host
