/*
 * Holds one size for the whole process; SetSize changes each side separately and ignores zero or
 * negative values.
 */
#include "host/gfx/Screen.h"

namespace host {

namespace {
int g_width = 540;
int g_height = 960;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    if (width > 0) g_width = width;
    if (height > 0) g_height = height;
}

}  // namespace host
