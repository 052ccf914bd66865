// Registers the scene layer's own classes: the demo components (Spin, DemoCounter,
// DemoSpawner) and the Material asset type.
#pragma once

namespace host {

void RegisterSceneComponents();

}  // namespace host
