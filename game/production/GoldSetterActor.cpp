/*
 * Copies the player's cash count into the label each tick, skipping it when either is missing.
 */
#include "game/production/GoldSetterActor.h"

#include <string>

#include "host/ui/Text.h"

void GoldSetterActor::MB_Tick() {
    const Game::Managers::PlayerManager* players = Game::Managers::PlayerManager::Instance.Get();
    host::Text* label = GetComponent<host::Text>();
    if (players && label) label->SetText(std::to_string(players->cashCount));
}
