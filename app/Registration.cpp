#include "app/Registration.h"

#include "host/core/ComponentType.h"
#include "host/scene/DemoComponents.h"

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
#ifdef MECHLINE_HAS_FRAMEWORK
#include "framework/CoreManager.h"
#endif
#ifdef MECHLINE_HAS_SHELL
#include "shell/ShellComponents.h"
#endif

// Declared weak: a layer whose registration function is not written yet links and is skipped.
namespace host {
[[gnu::weak]] void RegisterAnimComponents();
[[gnu::weak]] void RegisterNavComponents();
}  // namespace host

namespace app {

void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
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
    if (host::RegisterAnimComponents) host::RegisterAnimComponents();
    if (host::RegisterNavComponents) host::RegisterNavComponents();
#ifdef MECHLINE_HAS_FRAMEWORK
    host::ComponentRegistry::Register<Vantoro::ManagerFramework::CoreManager>();
#endif
#ifdef MECHLINE_HAS_SHELL
    shell::RegisterShellComponents();
#endif
    // The game layer adds its Register...Components() call here.
}

}  // namespace app
