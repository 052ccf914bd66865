/*
 * Adds the Material asset type to the asset registry.
 */
#include "host/scene/SceneComponents.h"

#include "host/scene/AssetType.h"
#include "host/scene/Material.h"

namespace host {

void RegisterSceneComponents() {
    AssetRegistry::Register<Material>();
}

}  // namespace host
