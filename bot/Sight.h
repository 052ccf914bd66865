// What the bot sees in one look at the screen: the menu that is open, the player, the numbers
// on the pads, which buttons are lit, which tutorial arrows show, and where the robots, the
// enemies and the cash drops are. Only what a person playing can see; positions of things in
// the world are read as a person reads them from the picture.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/ui/Button.h"

namespace bot {

enum class Screen { None, Home, InGame, Paused, Success, Fail };

// A pad on the floor that takes cash while the player stands on it, with the price it shows
// (none while the price is hidden, "MAX" or the pad is gone).
struct Pad {
    std::string name;
    host::Ref<host::GameObject> object;
    host::Vec3 at{};
    bool present = false;
    bool priceShown = false;
    int price = 0;
    // White price on a creator zone: its line is full and it takes nothing.
    bool full = false;
};

struct StationButton {
    host::Vec3 at{};
    bool present = false;
    bool lit = false;
};

enum class EnemyKind { Infantry, Heavy, Tank };
const char* EnemyKindName(EnemyKind kind);

struct Enemy {
    host::Ref<host::GameObject> object;
    host::Vec3 at{};
    EnemyKind kind = EnemyKind::Infantry;
    bool alive = false;
};

struct Robot {
    host::Ref<host::GameObject> object;
    host::Vec3 at{};
    bool alive = false;
};

struct Sight {
    static constexpr int kHead = 0, kBody = 1, kArm = 2, kLeg = 3;
    static constexpr int kGym = 0, kPolygon = 1, kAction = 2;

    Screen screen = Screen::None;
    host::Ref<host::Button> play, proceed, retry, resume;  // the visible menu buttons
    std::string level;                                     // the level's name on the header

    bool player = false;
    host::Vec3 playerAt{};
    float health = 0, maxHealth = 1;  // the health bar
    int cash = 0;                     // the cash counter

    std::array<Pad, 4> zones;              // head, body, arm, leg
    std::array<bool, 4> zoneArrow{};       // tutorial arrows over them
    std::array<StationButton, 3> buttons;  // gym, polygon, action
    std::array<bool, 3> buttonArrow{};
    bool doorArrow = false;                 // the tutorial's arrow to the war door
    std::vector<Pad> upgrades;              // upgrade pads and the helper's pad
    std::vector<host::Vec3> upgradeArrows;  // the second tutorial's arrows over pads

    std::vector<Enemy> enemies;
    std::vector<Robot> robots;
    std::vector<host::Vec3> cashDrops;
    int kills = 0, enemyTotal = 0;  // the kill counter "kills/total"
};

}  // namespace bot
