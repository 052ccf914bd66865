/*
 * Reads the running game's objects into a Sight, the picture the bot decides from. A look takes
 * the menus first, then the player, counters and level, and last the robots, enemies and cash
 * drops, which are either collected anew by a sweep or brought up to date from the last one. The
 * Sight belongs to the caller and is reused, so each step must reset what it no longer finds. The
 * game's objects are only read here, not changed.
 */
#include "bot/SceneView.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/EnemyVehicle.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/RobotActor.h"
#include "host/core/World.h"
#include "host/gfx/TextMesh3D.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "shell/PauseManager.h"
#include "shell/UiActor.h"

namespace bot {

namespace {

// An empty reference counts as hidden, and so does an object that is switched off through one of
// its parents.
bool Shown(const host::Ref<host::GameObject>& object) {
    const host::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

// The whole number a text starts with ("400", "3/8"); false when it starts with none.
bool LeadingNumber(std::string_view text, int& value, std::string_view* rest = nullptr) {
    // from_chars skips no leading blanks and leaves value untouched when it fails, also on
    // overflow, so callers set their default beforehand. "3/8" gives 3 with "/8" as the rest.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first) return false;
    if (rest) *rest = std::string_view(end, static_cast<size_t>(last - end));
    return true;
}

// A pad laid out as the creator zones are: child 1 carries the price. Read into a kept pad, whose
// name keeps its room from one look to the next.
void ReadPad(Pad& pad, host::GameObject* object, std::string_view name) {
    // The reset would throw the name's buffer away, so it is moved out and back around it. A pad
    // that fails a check below keeps its name and Pad's defaults.
    std::string kept = std::move(pad.name);
    pad = Pad{};
    pad.name = std::move(kept);
    pad.name.assign(name);
    if (!object || !object->activeInHierarchy()) return;
    pad.object = object;
    pad.present = true;
    pad.at = object->transform().position();
    const auto& children = object->children();
    // A pad without a visible price child still counts as present, with its place known but
    // priceShown and full left at their defaults.
    if (children.size() < 2 || !children[1]->activeInHierarchy()) return;
    const host::TextMesh3D* text = children[1]->GetComponent<host::TextMesh3D>();
    if (!text) return;
    pad.priceShown = LeadingNumber(text->text, pad.price);
    // Full is read from the label's colour alone: all three channels must be above 0.99, so (1, 1,
    // 1) passes and (1, 0.98, 1) does not.
    pad.full = text->color.r > 0.99f && text->color.g > 0.99f && text->color.b > 0.99f;
}

// A template because the four zone classes differ; a missing zone still yields a named pad that is
// not present.
template <class Zone>
void ReadZone(Pad& pad, const host::Ref<Zone>& zone, const char* name) {
    const Zone* z = zone.Get();
    ReadPad(pad, z ? &z->gameObject() : nullptr, name);
}

StationButton ReadButton(const host::Ref<ButtonSpecial>& button) {
    StationButton out;
    const ButtonSpecial* b = button.Get();
    if (!b || !b->gameObject().activeInHierarchy()) return out;
    out.present = true;
    out.at = b->transform().position();
    out.lit = b->Lit();  // the cap's colour: white when lit, grey otherwise
    return out;
}

// The next pad of a list read again each look: the one standing there from the last look, if any.
Pad& NextPad(std::vector<Pad>& pads, size_t& used) {
    // Here used counts the pads filled in this look. With three pads kept and used at 1, the
    // second is handed out and used becomes 2. Growing the vector may move its pads, so a returned
    // reference must not be held across the next call.
    if (used == pads.size()) pads.emplace_back();
    return pads[used++];
}

// Laid out as a pad (not the tutorial's arrow of the same name): a price on child 1.
bool IsPad(const host::GameObject& o) {
    // Only the layout is tested, not visibility: a hidden pad passes, and ReadPad then lists it as
    // not present.
    const auto& children = o.children();
    return children.size() >= 2 && children[1]->GetComponent<host::TextMesh3D>() != nullptr;
}

// Looks at direct children only, and the first one of that name wins.
host::GameObject* ChildNamed(host::GameObject& parent, std::string_view name) {
    for (host::GameObject* c : parent.children())
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace

// The switch has no default, so a compiler can warn about a kind added without a name; the last
// return covers values with no case.
const char* EnemyKindName(EnemyKind kind) {
    switch (kind) {
        case EnemyKind::Infantry:
            return "infantry";
        case EnemyKind::Heavy:
            return "heavy";
        case EnemyKind::Tank:
            return "tank";
    }
    return "unknown";
}

// Objects that appeared since the last sweep stay unseen until the next one. The autoplayer sweeps
// on looks 0, 3, 6 and so on, so its first look fills the lists that Refresh later works on.
void SceneView::Look(Sight& sight, bool sweep) {
    LookAtMenus(sight);
    LookAtLevel(sight);
    if (sweep)
        Sweep(sight);
    else
        Refresh(sight);
}

void SceneView::LookAtMenus(Sight& sight) {
    // Cleared before the search for the UI, so that without one the screen is None and no button
    // from an earlier look remains.
    sight.screen = Screen::None;
    sight.play = sight.proceed = sight.retry = sight.resume = nullptr;
    auto* ui = world_.FindObjectOfType<Vantoro::Actors::UiActor>();
    if (!ui) return;
    // A hidden button comes back as an empty reference, which makes the autoplayer fall back to a
    // tap mid-screen, or to Escape when paused.
    auto visible = [](const host::Ref<host::Button>& b) {
        const host::Button* button = b.Get();
        return button && button->gameObject().activeInHierarchy() ? b : host::Ref<host::Button>();
    };
    // The order decides when several menus are shown at once: fail, success, home, pause, then
    // in-game.
    if (Shown(ui->menu_Fail)) {
        sight.screen = Screen::Fail;
        sight.retry = visible(ui->btn_Retry);
    } else if (Shown(ui->menu_Success)) {
        sight.screen = Screen::Success;
        sight.proceed = visible(ui->btn_Continue);
    } else if (Shown(ui->menu_Home)) {
        sight.screen = Screen::Home;
        sight.play = visible(ui->btn_Play);
    } else if (const auto* pause = Vantoro::Managers::PauseManager::Instance.Get();
               pause && Shown(pause->pnl_Pause)) {
        // The pause panel lies over the in-game menu.
        sight.screen = Screen::Paused;
        sight.resume = visible(pause->btn_Resume);
    } else if (Shown(ui->menu_InGame)) {
        sight.screen = Screen::InGame;
    }
}

void SceneView::LookAtLevel(Sight& sight) {
    // Only these two are reset. Without an active player, playerAt, health and maxHealth keep
    // their old values, so check player before using them.
    sight.player = false;
    sight.cash = 0;
    if (const auto* players = Game::Managers::PlayerManager::Instance.Get()) {
        sight.cash = players->cashCount;  // the header's cash counter shows this number
        if (const host::GameObject* p = players->player.Get(); p && p->activeInHierarchy()) {
            sight.player = true;
            sight.playerAt = p->transform().position();
            if (const auto* stack = p->GetComponent<PlayerStackingActor>()) {
                // The bar's own scale is preferred, and a maximum of zero or less becomes 1 so
                // that maxHealth stays positive. Without a bar, playerHP is paired with a fixed
                // 1000.
                if (const host::Slider* bar = stack->hpBar.Get()) {
                    sight.health = bar->value;
                    sight.maxHealth = bar->maxValue > 0 ? bar->maxValue : 1;
                } else {
                    sight.health = stack->playerHP;
                    sight.maxHealth = 1000;
                }
            }
        }
    }
    sight.kills = sight.enemyTotal = 0;
    if (const auto* spawn = Game::Managers::HumanSpawnManager::Instance.Get())
        if (const host::Text* counter = spawn->humanCount.Get()) {
            std::string_view rest;
            // "3/8" gives 3 kills and a total of 8. For "3", "3/" or "3 / 8" the total stays 0,
            // since the slash must follow the number directly and have something after it.
            if (LeadingNumber(counter->text, sight.kills, &rest) && rest.size() > 1 && rest[0] == '/')
                LeadingNumber(rest.substr(1), sight.enemyTotal);
        }

    const LevelSpecial* level = Game::Managers::GameManagerPlus::CurrentLevel();
    size_t upgrades = 0;
    sight.upgradeArrows.clear();
    // With no level, everything read from one is emptied, or the bot would go on seeing the
    // previous level's zones and buttons.
    if (!level) {
        sight.upgrades.clear();
        sight.level.clear();
        sight.zones = {};
        sight.buttons = {};
        sight.zoneArrow = {};
        sight.buttonArrow = {};
        sight.doorArrow = false;
        return;
    }
    sight.level = level->gameObject().name();
    ReadZone(sight.zones[Sight::kHead], level->headCreatorZone, "HeadCreatorZone");
    ReadZone(sight.zones[Sight::kBody], level->bodyCreatorZone, "BodyCreatorZone");
    ReadZone(sight.zones[Sight::kArm], level->armCreateZone, "ArmCreatorZone");
    ReadZone(sight.zones[Sight::kLeg], level->legCreatorZone, "LegCreatorZone");
    // Filled by position in the order head, body, arm, leg; the hand arrow belongs to the arm
    // zone.
    sight.zoneArrow = {Shown(level->tutorialArrowHeadCreator), Shown(level->tutorialArrowBodyCreator),
                       Shown(level->tutorialArrowHandCreator), Shown(level->tutorialArrowLegCreator)};
    sight.buttons[Sight::kGym] = ReadButton(level->gymButton);
    sight.buttons[Sight::kPolygon] = ReadButton(level->polygonButton);
    sight.buttons[Sight::kAction] = ReadButton(level->actionButton);
    sight.buttonArrow = {Shown(level->tutorialArrowGymButton), Shown(level->tutorialArrowPolygonButton),
                         Shown(level->tutorialArrowActionButton)};
    sight.doorArrow = Shown(level->tutorialArrowGoToAction);

    // The pads: the three upgrade zones, and the helper's in one of the level's areas.
    for (const host::Ref<host::GameObject>* ref :
         {&level->gymUpgradeZone, &level->polygonUpgradeZone, &level->attackFieldUpgradeZone})
        if (host::GameObject* o = ref->Get()) ReadPad(NextPad(sight.upgrades, upgrades), o, o->name());
    // Stops at the first area with a helper pad, so at most one is added. An area whose first
    // HelperZone child is not laid out as a pad is passed over.
    for (host::GameObject* area : level->gameObject().children())
        if (host::GameObject* helperZone = ChildNamed(*area, "HelperZone");
            helperZone && IsPad(*helperZone)) {
            ReadPad(NextPad(sight.upgrades, upgrades), helperZone, helperZone->name());
            break;
        }
    // Drops pads left over from a longer list: four last time and three filled now leaves three.
    sight.upgrades.resize(upgrades);
    for (const host::Ref<host::GameObject>* arrow :
         {&level->arrowGymZone, &level->arrowPolygonZone, &level->arrowAttackZone, &level->arrowHelperZone})
        if (Shown(*arrow)) sight.upgradeArrows.push_back(arrow->Get()->transform().position());
}

// Rebuilds the three lists from scratch. The tag is tested before the components, so an object
// tagged Collectible or Robot is never taken for an enemy, and one tagged Robot without a
// RobotActor is left out.
void SceneView::Sweep(Sight& sight) {
    sight.enemies.clear();
    sight.robots.clear();
    sight.cashDrops.clear();
    world_.VisitObjects(false, [&](host::GameObject& o) {
        const std::string& tag = o.tag();
        if (tag == "Collectible") {
            sight.cashDrops.push_back(o.transform().position());
        } else if (tag == "Robot") {
            if (const auto* robot = o.GetComponent<RobotActor>())
                sight.robots.push_back({&o, o.transform().position(), robot->robotHP > 0});
        } else if (const auto* human = o.GetComponent<HumanActor>()) {
            // A human type other than Heavy counts as infantry. The dead are listed too, marked as
            // not alive.
            sight.enemies.push_back(
                {&o, o.transform().position(),
                 human->humanType == HumanType::Heavy ? EnemyKind::Heavy : EnemyKind::Infantry,
                 human->humanHP > 0});
        } else if (const auto* vehicle = o.GetComponent<EnemyVehicle>()) {
            sight.enemies.push_back({&o, o.transform().position(), EnemyKind::Tank, vehicle->isAlive});
        }
        return true;
    });
}

// Entries are neither added nor removed, so indices hold between sweeps. Cash drops are not
// touched: one already picked up stays listed until the next sweep.
void SceneView::Refresh(Sight& sight) {
    for (Enemy& e : sight.enemies) {
        host::GameObject* o = e.object.Get();
        if (!o || !o->activeInHierarchy()) {
            // The last known position is kept for an object that is gone or switched off.
            e.alive = false;
            continue;
        }
        e.at = o->transform().position();
        // Life can only be lost here: once alive is false it stays so until a sweep reads it anew,
        // even if the hit points rise again.
        if (const auto* human = o->GetComponent<HumanActor>()) e.alive = e.alive && human->humanHP > 0;
        if (const auto* vehicle = o->GetComponent<EnemyVehicle>()) e.alive = e.alive && vehicle->isAlive;
    }
    for (Robot& r : sight.robots) {
        host::GameObject* o = r.object.Get();
        if (!o || !o->activeInHierarchy()) {
            r.alive = false;
            continue;
        }
        r.at = o->transform().position();
        if (const auto* robot = o->GetComponent<RobotActor>()) r.alive = r.alive && robot->robotHP > 0;
    }
}

}  // namespace bot
