// The names of the game's own bus events, each equal to its own name, so that a publisher and
// its subscribers cannot drift apart by a typing slip.
//
//   Push(CustomManagerEvents::OnHeadCreate, Self());
#pragma once

#include <array>
#include <string_view>

struct CustomManagerEvents {
    static constexpr const char* OnFire = "OnFire";
    static constexpr const char* OnHeadCreate = "OnHeadCreate";
    static constexpr const char* OnBodyCreate = "OnBodyCreate";
    static constexpr const char* OnArmCreate = "OnArmCreate";
    static constexpr const char* OnRobotCreate = "OnRobotCreate";
    static constexpr const char* OnLegCreate = "OnLegCreate";
    static constexpr const char* OnGoToGym = "OnGoToGym";
    static constexpr const char* OnGoToWar = "OnGoToWar";
    static constexpr const char* OnGoToPolygon = "OnGoToPolygon";
    static constexpr const char* HumanDied = "HumanDied";
    static constexpr const char* WarQueUpgraded = "WarQueUpgraded";
    static constexpr const char* GetUpgrade = "GetUpgrade";
    static constexpr const char* GetUpgradeToPolygonQueue = "GetUpgradeToPolygonQueue";
    static constexpr const char* GetUpgradeToGymQueue = "GetUpgradeToGymQueue";
    // On GameManagerPlus, when a level begins and when the player dies: the managers of the
    // later subsystems put their per-level state back.
    static constexpr const char* LevelReset = "LevelReset";

    // Every event name above, in declaration order.
    static const std::array<std::string_view, 15>& All();
};
