// mechline_demo: the game's program with the demo components registered and the demo's assets
// folder as its assets root, for running the demo scenes by hand and in the end-to-end tests:
//   mechline_demo --headless --scene demo/assets/scenes/demo.json --dump-state state.json
#include <cstdlib>

#include "app/Program.h"
#include "demo/DemoComponents.h"

int main(int argc, char** argv) {
    demo::RegisterDemoComponents();
    // The demo scenes name templates inside their own folder, not the game's.
    ::setenv("MECHLINE_ASSETS", demo::AssetsDir().c_str(), 1);
    return app::RunProgram(argc, argv);
}
