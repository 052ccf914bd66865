// Makes its object an enemy: it joins EnemyManager.EnemyList when created.
#pragma once

#include "framework/Actor.h"
#include "game/common/EnemyManager.h"

class EnemyActor : public Vantoro::ManagerFramework::Actor<Game::Managers::EnemyManager> {
public:
    host::Ref<host::GameObject> _baseTransform;

    MECH_FIELDS(EnemyActor, Vantoro::ManagerFramework::Actor<Game::Managers::EnemyManager>,
                MECH_FIELD(_baseTransform))

protected:
    void MB_Init() override;
};
