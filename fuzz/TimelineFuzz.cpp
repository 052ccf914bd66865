// Input timelines as --input loads them, played into a world whose console runs their commands.
#include <cstddef>
#include <cstdint>

#include "fuzz/GameWorld.h"
#include "fuzz/Sandbox.h"
#include "host/input/InputTimeline.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sandbox::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Sandbox& box = fuzz::Sandbox::Get();
    const auto file = box.work() / "timeline.json";
    fuzz::Sandbox::Write(file, data, size);
    host::InputTimeline timeline;
    try {
        // Loaded before InWork changes the working directory; a rejected file is simply
        // overwritten by the next input.
        timeline = host::InputTimeline::Load(file.string());
    } catch (const host::InputTimelineError&) {
        return 0;
    }
    {
        // Declared before the world so it is destroyed after it: the world goes first, then the
        // directory is restored and emptied.
        fuzz::Sandbox::InWork here;
        fuzz::GameWorld game;
        timeline.Attach(game.world, game.input,
                        [&](const std::string& cmd) { game.console.ExecuteAll(cmd); });
        game.Frames(30);
        // The timeline outlives this block, while its callback holds a reference to game.
        timeline.Detach();
    }
    return 0;
}
