// Registers the camera components (Camera, Skybox, VirtualCamera, CameraBrain).
#pragma once

namespace host {

void RegisterCameraComponents();

}  // namespace host
