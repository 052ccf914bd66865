// Registers the scene layer's own classes: the Material asset type.
#pragma once

namespace host {

void RegisterSceneComponents();

}  // namespace host
