// The free queue spots before the gym, the polygon and war, each list ascending by spot number,
// and the war queue's upgrade stage. Robots move from one stage to the next on "OnGoToGym",
// "OnGoToPolygon" and "OnGoToWar".
#pragma once

#include <cstdint>
#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Ref.h"
#include "host/core/Value.h"

namespace Game::Managers {

class QueueManager : public Vantoro::ManagerFramework::Manager<QueueManager> {
public:
    std::vector<host::Ref<host::GameObject>> GymQueue;
    std::vector<host::Ref<host::GameObject>> TrainingQueue;
    std::vector<host::Ref<host::GameObject>> WarQueue;
    std::vector<host::Ref<host::GameObject>> orderedListGym;
    std::vector<host::Ref<host::GameObject>> orderedListTraining;
    std::vector<host::Ref<host::GameObject>> orderedListWar;
    // Spots may update the free lists; set at each level start, cleared when a level is won.
    bool canAdd = false;
    bool lv1 = false;
    bool lv2 = false;
    bool lv3 = false;
    int32_t warQueCount = 0;
    host::Ref<host::GameObject> levelOneGround;
    host::Ref<host::GameObject> levelTwoGround;
    host::Ref<host::GameObject> levelThreeGround;

    MECH_FIELDS(QueueManager, Vantoro::ManagerFramework::Manager<QueueManager>, MECH_FIELD(GymQueue),
                MECH_FIELD(TrainingQueue), MECH_FIELD(WarQueue), MECH_FIELD(orderedListGym),
                MECH_FIELD(orderedListTraining), MECH_FIELD(orderedListWar), MECH_FIELD(canAdd),
                MECH_FIELD(lv1), MECH_FIELD(lv2), MECH_FIELD(lv3), MECH_FIELD(warQueCount),
                MECH_FIELD(levelOneGround), MECH_FIELD(levelTwoGround), MECH_FIELD(levelThreeGround))

    // Bus handlers. The go-to events carry the robot at index 0 ("OnGoToWar" ignores it and
    // sends every robot standing ready in the war queue); "FinishLevel" empties the war queue.
    void OnGoToGym(const host::Args& args);
    void OnGoToPolygon(const host::Args& args);
    void OnGoToWar(const host::Args& args);
    void SetQueue(const host::Args& args);
    // GameManagerPlus's "LevelReset" (and the level's key C, through GymDemand): the three queues
    // empty and take robots again.
    void OnLevelReset(const host::Args& args);
    // Every robot of the war waiting list that stands ready joins the battlefield roster, gets
    // its WarActor and frees its spot; robots still walking stay queued.
    static void SendReadyRobotsToWar();

protected:
    // Answers GymDemand::queueEmpty, closeQueues and reopenQueues.
    void MB_Init() override;
    void MB_Listen(bool status) override;
    void MB_Tick() override;
};

}  // namespace Game::Managers
