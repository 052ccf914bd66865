// The size of the screen in pixels: the window's drawable size, or 540x960 in headless runs
// unless set. UI layout and camera aspect read it.
#pragma once

namespace host {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace host
