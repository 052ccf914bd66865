// Registers the drawing components (meshes, renderers, lights, particles, 3D text, environment)
// so that data files and the console can name them.
#pragma once

namespace host {

void RegisterGfxComponents();

}  // namespace host
