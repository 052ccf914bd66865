/*
 * Loads the scene first, then switches its main camera to the sky if asked and adds a square grid
 * of crates sharing one material.
 */
#include "demo/WindowDemo.h"

#include <algorithm>
#include <cmath>

#include "host/camera/Camera.h"
#include "host/core/World.h"
#include "host/gfx/MeshFilter.h"
#include "host/gfx/MeshRenderer.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/Material.h"

namespace demo {

void BuildWindowDemo(host::World& w, host::AssetLibrary& assets, const WindowDemoOptions& options) {
    assets.LoadScene(kWindowDemoScene);
    if (options.skybox) {
        if (host::Camera* cam = host::Camera::main()) cam->clearFlags = host::CameraClearFlags::Skybox;
    }
    const char* orangePath = "scenes/window_demo/orange.json";
    host::MaterialRef orange{orangePath, assets.Load<host::Material>(orangePath)};
    int n = options.extraObjects;
    // The smallest square side that holds n objects: n = 10 gives 4. The max keeps the side at 1
    // or more, so it can be divided by.
    int side = int(std::ceil(std::sqrt(float(std::max(n, 1)))));
    host::GameObject& crates = w.CreateObject("Crates");
    for (int i = 0; i < n; ++i) {
        // Column from i % side, row from i / side: with side 4, i = 5 gives x = -12 + 24 * 1/4 =
        // -6 and z = 2 + 30 * 1/4 = 9.5.
        float x = -12 + 24 * float(i % side) / float(side), z = 2 + 30 * float(i / side) / float(side);
        host::GameObject& o = w.CreateObject("Crate", &crates);
        o.transform().SetPosition({x, 0.25f, z});
        o.transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        o.AddComponent<host::MeshFilter>()->mesh = i % 2 ? "box" : "sphere";
        o.AddComponent<host::MeshRenderer>()->sharedMaterial = orange;
    }
}

}  // namespace demo
