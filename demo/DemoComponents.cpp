/*
 * Registers the demo component classes with the host's registry by type, and gives the demo's
 * assets folder as a path taken from MECHLINE_DEMO_ASSETS.
 */
#include "demo/DemoComponents.h"

#include "demo/DemoCounter.h"
#include "demo/DemoFault.h"
#include "demo/DemoSpawner.h"
#include "demo/Spin.h"
#include "host/core/ComponentType.h"

namespace demo {

void RegisterDemoComponents() {
    host::ComponentRegistry::Register<Spin>();
    host::ComponentRegistry::Register<DemoCounter>();
    host::ComponentRegistry::Register<DemoSpawner>();
    host::ComponentRegistry::Register<DemoFault>();
}

std::filesystem::path AssetsDir() {
    return MECHLINE_DEMO_ASSETS;
}

}  // namespace demo
