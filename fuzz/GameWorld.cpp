/*
 * Gives each fuzz input a world with the same start: shared settings emptied, random seed and
 * window size fixed, and a quit when the object is destroyed.
 */
#include "fuzz/GameWorld.h"

#include "host/storage/SettingsStore.h"

#ifdef MECHLINE_HAS_UI
#include "host/ui/UiSystem.h"
#endif
#ifdef MECHLINE_HAS_GFX
#include "host/gfx/Screen.h"
#endif

namespace fuzz {

namespace {
constexpr int kWidth = 540, kHeight = 960;  // the program's default window size

void EmptySettings() {
    host::SettingsStore& store = host::SettingsStore::Shared();
    for (const std::string& key : store.Keys()) store.Remove(key);
}
}  // namespace

GameWorld::GameWorld() {
    EmptySettings();
#ifdef MECHLINE_HAS_GFX
    host::Screen::SetSize(kWidth, kHeight);
#endif
    world.random().Seed(1);
    input.SetWindowSize(kWidth, kHeight);
#ifdef MECHLINE_HAS_UI
    console.SetClickHandler(
        [w = &world](host::GameObject& o) { return host::UiSystem::Of(*w).ClickObject(o); });
#endif
}

GameWorld::~GameWorld() {
    world.Quit();
}

void GameWorld::Frames(int count) {
    // Checked before each frame, so a quit request, for instance from a console command, ends the
    // run early.
    for (int i = 0; i < count && !world.quitRequested(); ++i) world.Frame(1.0f / 60.0f);
}

}  // namespace fuzz
