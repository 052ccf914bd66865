/*
 * Adds three component classes and one asset type to the static registries, so that later lookups
 * by class name, such as the scene reader's, can find them.
 */
#include "host/scene/DemoComponents.h"

#include "host/core/ComponentType.h"
#include "host/scene/AssetType.h"
#include "host/scene/DemoCounter.h"
#include "host/scene/DemoSpawner.h"
#include "host/scene/Material.h"
#include "host/scene/Spin.h"

namespace host {

void RegisterSceneComponents() {
    ComponentRegistry::Register<Spin>();
    ComponentRegistry::Register<DemoCounter>();
    ComponentRegistry::Register<DemoSpawner>();
    AssetRegistry::Register<Material>();
}

}  // namespace host
