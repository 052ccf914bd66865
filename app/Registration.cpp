#include "app/Registration.h"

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

namespace host {
#ifdef MECHLINE_HAS_ANIM
void RegisterAnimComponents();
#endif
#ifdef MECHLINE_HAS_NAV
void RegisterNavComponents();
#endif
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
#ifdef MECHLINE_HAS_ANIM
    host::RegisterAnimComponents();
#endif
#ifdef MECHLINE_HAS_NAV
    host::RegisterNavComponents();
#endif
    // The framework, shell and game layers add their Register...Components() calls here.
}

}  // namespace app
