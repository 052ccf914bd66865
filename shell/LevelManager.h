// Chooses the level for the player's progress (tutorial levels once, then the ordered ones, then
// random ones that avoid recently won levels), builds it on "GameStatus_Init", applies its fog,
// announces it ("InitLevel"), destroys it on "GameStatus_Restart" and remembers won levels.
#pragma once

#include <string>
#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Value.h"
#include "shell/Level.h"

namespace Vantoro::Actors {
class LevelActor;
}

namespace Vantoro::Managers {

class LevelManager : public ManagerFramework::Manager<LevelManager> {
public:
    static constexpr int kExecutionOrder = ManagerFramework::ExecutionOrder::kLevelManager;
    static constexpr const char* kNoLevelError =
        "You need to assign at least 1 level to 'Ordered Levels' or 'Random Levels' list!";

    // Set in the scene.
    std::vector<Helpers::LevelRef> tutorialLevels;
    std::vector<Helpers::LevelRef> orderedLevels;
    std::vector<Helpers::LevelRef> randomLevels;
    // The level being played (its asset) and the LevelActor of the built level.
    Helpers::LevelRef levelData;
    host::Ref<Actors::LevelActor> levelActor;

    // The level for progress value `index`; none when no list can give one.
    virtual Helpers::LevelRef LoadLevelData(int32_t index,
                                            const std::vector<std::string>* previousLevelNames = nullptr);
    // The levels of `list` whose names are not in `excludeNames`, in list order.
    static std::vector<Helpers::LevelRef> FilterRandomizedLevelList(
        const std::vector<Helpers::LevelRef>& list, const std::vector<std::string>& excludeNames);
    // The position in [0, count) that the random choice takes for a progress value: a PCG32
    // generator (host::Random) seeded with the index, asked once.
    static int32_t RandomPick(int32_t index, int32_t count);

    // For a debug console: publish "FinishLevel" with [true] or [false].
    void Debug_LevelComplete();
    void Debug_LevelFailed();

    // Bus handlers.
    void GameStatus_Init(const host::Args& args);
    void GameStatus_Restart(const host::Args& args);
    void FinishLevel(const host::Args& args);

    // The built level's root object, or none.
    host::GameObject* levelObject() const { return levelObject_.Get(); }

    using FieldOwner = LevelManager;
    static const host::FieldTable& Fields();

protected:
    void MB_Listen(bool status) override;
    // Development keys: F6 completes the level, F7 fails it.
    void MB_Tick() override;
    // Fog on or off from the level; mode, colour and the mode's own parameters when on.
    virtual void ApplyFog(const Helpers::Level& level);

private:
    host::Ref<host::GameObject> levelObject_;
};

}  // namespace Vantoro::Managers
