/*
 * Loads the demo scene, then applies the options on top: the sky background and a grid of extra
 * objects. The scene comes first because the main camera is looked up after it.
 */
#include "host/render/WindowDemo.h"

#include <algorithm>
#include <cmath>

#include "host/camera/Camera.h"
#include "host/core/World.h"
#include "host/gfx/MeshFilter.h"
#include "host/gfx/MeshRenderer.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/Material.h"

namespace host {

void BuildWindowDemo(World& w, AssetLibrary& assets, const WindowDemoOptions& options) {
    assets.LoadScene(kWindowDemoScene);
    if (options.skybox) {
        if (Camera* cam = Camera::main()) cam->clearFlags = CameraClearFlags::Skybox;
    }
    const char* orangePath = "scenes/window_demo/orange.json";
    MaterialRef orange{orangePath, assets.Load<Material>(orangePath)};
    int n = options.extraObjects;
    // Ten objects give side = 4. Object 5 is then in column 1, row 1, at x = -12 + 24 / 4 = -6 and
    // z = 2 + 30 / 4 = 9.5.
    int side = int(std::ceil(std::sqrt(float(std::max(n, 1)))));
    GameObject& crates = w.CreateObject("Crates");
    for (int i = 0; i < n; ++i) {
        float x = -12 + 24 * float(i % side) / float(side), z = 2 + 30 * float(i / side) / float(side);
        GameObject& o = w.CreateObject("Crate", &crates);
        o.transform().SetPosition({x, 0.25f, z});
        o.transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        // Even ones are spheres, odd ones boxes, all sharing one material.
        o.AddComponent<MeshFilter>()->mesh = i % 2 ? "box" : "sphere";
        o.AddComponent<MeshRenderer>()->sharedMaterial = orange;
    }
}

}  // namespace host
