// Planted: game code that asks for the platform.
int Scale() {
#ifdef __EMSCRIPTEN__
    return 2;
#endif
    return 1;
}
