/*
 * Hands the camera component types to ComponentRegistry in one call; a new camera component needs
 * its own line here.
 */
#include "host/camera/CameraComponents.h"

#include "host/camera/Camera.h"
#include "host/camera/CameraBrain.h"
#include "host/camera/Skybox.h"
#include "host/camera/VirtualCamera.h"

namespace host {

void RegisterCameraComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Skybox>();
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<CameraBrain>();
}

}  // namespace host
