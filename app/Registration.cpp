/*
 * Calls the registration of each layer whose MECHLINE_HAS_ macro is defined, after the scene
 * components that every build has. A layer appears twice under the same macro, for its header and
 * for its call, and the call compiles only where the header was included.
 */
#include "app/Registration.h"

#include "host/core/ComponentType.h"
#include "host/scene/SceneComponents.h"

#ifdef MECHLINE_HAS_PHYSICS
#include "host/physics/PhysicsComponents.h"
#endif
#ifdef MECHLINE_HAS_GFX
#include "host/gfx/GfxComponents.h"
#endif
#ifdef MECHLINE_HAS_CAMERA
#include "host/camera/CameraComponents.h"
#endif
#ifdef MECHLINE_HAS_UI
#include "host/ui/UiComponents.h"
#endif
#ifdef MECHLINE_HAS_ANIM
#include "host/anim/AnimComponents.h"
#endif
#ifdef MECHLINE_HAS_NAV
#include "host/nav/NavComponents.h"
#endif
#ifdef MECHLINE_HAS_FRAMEWORK
#include "framework/CoreManager.h"
#endif
#ifdef MECHLINE_HAS_GAME
#include "game/GameComponents.h"
#endif
#ifdef MECHLINE_HAS_SHELL
#include "shell/ShellComponents.h"
#endif

namespace app {

void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    // Set before the first registration, so a later call returns at once even if this one ends in
    // a DuplicateComponentName exception.
    done = true;
    host::RegisterSceneComponents();
#ifdef MECHLINE_HAS_PHYSICS
    host::RegisterPhysicsComponents();
#endif
#ifdef MECHLINE_HAS_GFX
    host::RegisterGfxComponents();
#endif
#ifdef MECHLINE_HAS_CAMERA
    host::RegisterCameraComponents();
#endif
#ifdef MECHLINE_HAS_UI
    host::RegisterUiComponents();
#endif
#ifdef MECHLINE_HAS_ANIM
    host::RegisterAnimComponents();
#endif
#ifdef MECHLINE_HAS_NAV
    host::RegisterNavComponents();
#endif
#ifdef MECHLINE_HAS_FRAMEWORK
    // The framework layer registers one class here, named directly instead of through a function
    // of its own.
    host::ComponentRegistry::Register<Vantoro::ManagerFramework::CoreManager>();
#endif
#ifdef MECHLINE_HAS_SHELL
    shell::RegisterShellComponents();
#endif
#ifdef MECHLINE_HAS_GAME
    game::RegisterGameComponents();
#endif
}

}  // namespace app
