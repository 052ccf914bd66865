// Draws the world's UI (UiSystem's draw list) into Dear ImGui's background draw list, so it
// sits over the 3D view and under the debug overlay.
#pragma once

struct ImFont;

namespace host {

class World;

class UiPainter {
public:
    // `pixelsPerPoint`: drawable pixels per ImGui display unit (high-DPI scale).
    static void Paint(World& world, ImFont* font, float pixelsPerPointX, float pixelsPerPointY,
                      int screenHeight);
};

}  // namespace host
