// Every level asset is built from the one blueprint (docs/level-layout.md); these are the
// invariants the game's code relies on: the line's fixed world points, the level's composition
// with every reference set, the tags and volumes the contact rules test, the creator zones'
// children, the numbered queue spots, the war door's leaves and the enemies' room on the
// battlefield.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Registration.h"
#include "game/battle/HumanPositionFindActor.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/player/LevelSpecial.h"
#include "game/robots/ButtonSpecial.h"
#include "host/core/ComponentType.h"
#include "host/core/World.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/TextMesh3D.h"
#include "host/nav/PathGraph.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/scene/AssetLibrary.h"
#include "host/scene/ObjectPath.h"
#include "shell/GameLevel.h"
#include "shell/GameLevelActor.h"

namespace {

using host::GameObject;
using host::Vec3;

// An empty MECHLINE_ASSETS counts as unset, so the tests then read the assets folder of the source
// tree.
std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("MECHLINE_ASSETS"); env && *env) return env;
    return std::filesystem::path(MECHLINE_SOURCE_DIR) / "assets";
}

// The tolerance applies to each axis on its own. A NaN coordinate makes a comparison false, so a
// broken position counts as not near and is reported.
bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

std::string Str(Vec3 v) {
    std::string s = "(";
    s += std::to_string(v.x);
    s += ", ";
    s += std::to_string(v.y);
    s += ", ";
    s += std::to_string(v.z);
    return s + ")";
}

// The whole string must be one integer: "16" parses, while "Spot_1", "1 " and "" are refused. For
// text such as "12a" `out` is already written when false comes back, so callers must go by the
// result and not by `out`.
bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

// Distance on the floor plan. Height is left out, so two objects standing at different heights are
// measured as if on one plane.
float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Looks at the object's own colliders and accepts one trigger among them, even beside solid ones.
bool HasTrigger(const GameObject& o) {
    for (host::Collider* c : o.GetComponents<host::Collider>())
        if (c->isTrigger) return true;
    return false;
}

// Calls `f` on the object first, then on each child's subtree in child order. Nothing here asks
// whether an object is active, so switched-off parts are judged like the rest. `f` should not add
// or remove children, because the walk is iterating over them.
void Visit(GameObject& o, const std::function<void(GameObject&)>& f) {
    f(o);
    for (GameObject* ch : o.children()) Visit(*ch, f);
}

// Writes references as their object paths, or null when unset.
struct RefNames : host::FieldWriter {
    // The null written for an unset reference is what References() looks for.
    host::Json ObjectRef(const host::Ref<GameObject>& o) const override {
        return o ? host::Json(o.Get()->Path()) : host::Json();
    }
    // A component is written as the path of the object that carries it. That is enough here, since
    // the check asks whether a reference is set and not what type it has.
    host::Json ComponentRef(const host::Ref<host::Component>& c) const override {
        return c ? host::Json(c.Get()->gameObject().Path()) : host::Json();
    }
};

// These are field names of LevelSpecial, compared as text with the reflected name. An arrow field
// that is missing from both sets, or spelled differently, is treated as required in every level.
const std::set<std::string> kFirstTutorialArrows = {"tutorialArrowHeadCreator",  "tutorialArrowBodyCreator",
                                                    "tutorialArrowHandCreator",  "tutorialArrowLegCreator",
                                                    "tutorialArrowGymButton",    "tutorialArrowPolygonButton",
                                                    "tutorialArrowActionButton", "tutorialArrowGoToAction"};
const std::set<std::string> kSecondTutorialArrows = {"arrowGymZone", "arrowPolygonZone", "arrowAttackZone",
                                                     "arrowHelperZone"};

// What is wrong with one level asset, each line naming the file and the object or field.
class BlueprintCheck {
public:
    // `levelPath` is relative to the library's folder, for example "levels/Level_01.json", and
    // starts every message made by Fail(). The library is held by reference and must outlive the
    // check.
    BlueprintCheck(host::AssetLibrary& assets, std::string levelPath)
        : assets_(assets), file_(std::move(levelPath)) {}

    // Returns the problems found, so an empty list means the level keeps the blueprint. A level
    // that cannot be loaded, has no prefab or has no LevelSpecial ends the check early, because
    // the later steps dereference those objects. Otherwise every group of checks runs, and one
    // broken part does not hide the others. `level` is held until the end, as the raw pointers in
    // `root_` and `special_` point into its prefab.
    std::vector<std::string> Run() {
        std::shared_ptr<Game::Helpers::GameLevel> level;
        try {
            level = assets_.Load<Game::Helpers::GameLevel>(file_);
        } catch (const std::exception& e) {
            // The loader's message becomes the single problem. Fail() cannot be used yet because
            // it reads `root_`.
            return {e.what()};
        }
        GameObject* root = level->prefab_Level.Get();
        if (!root) return {file_ + ": prefab_Level: not set"};
        // This must be set before the first Fail() or At(), since both dereference it.
        root_ = root;
        if (!root->GetComponent<Game::Actors::GameLevelActor>()) Fail("", "no GameLevelActor on the root");
        if (!root->GetComponent<host::PathGraph>()) Fail("", "no PathGraph on the root");
        special_ = root->GetComponent<LevelSpecial>();
        // References() hands this pointer to the field walk and reads the tutorial flags through
        // it, so nothing further can run without it.
        if (!special_) {
            Fail("", "no LevelSpecial on the root");
            return problems_;
        }
        References();
        FixedPoints();
        Tags();
        CreatorZones();
        Queues();
        Stations();
        WarDoor();
        Battle();
        return problems_;
    }

private:
    // Builds "file: template: where: what", for example "levels/Unset.json:
    // templates/levels/Unset.json: Line/Heads/PreMontagePoint: missing". An empty `where` is left
    // out together with its colon, and an object without a template path shows "?". The last test
    // compares such texts, so a change of format has to be made there too.
    void Fail(const std::string& where, const std::string& what) {
        std::string template_ = assets_.TemplatePathOf(*root_);
        problems_.push_back(file_ + ": " + (template_.empty() ? std::string("?") : template_) + ": " +
                            (where.empty() ? "" : where + ": ") + what);
    }
    // Reports a missing object itself, so callers just skip their own checks on null and add no
    // second message.
    GameObject* At(const std::string& path) {
        GameObject* o = host::FindChildByPath(*root_, path);
        if (!o) Fail(path, "missing");
        return o;
    }

    // Every reference of the composition is set; the tutorial arrows on the tutorial that shows them.
    void References() {
        RefNames names;
        // Each field is written to JSON through RefNames, so one null test covers object
        // references, component references and lists of either, whatever the field's C++ type. A
        // field added to LevelSpecial's reflected list is checked without a change here.
        LevelSpecial::Fields().ForEach(special_, [&](const host::Field& f, void* self) {
            const std::string name(f.name);
            host::Json value;
            f.write(self, value, names);
            bool arrow1 = kFirstTutorialArrows.count(name) > 0,
                 arrow2 = kSecondTutorialArrows.count(name) > 0;
            // An arrow field may stay unset in a level whose matching tutorial flag is off. With
            // the flag on it is checked like the other fields.
            if ((arrow1 && !special_->tutorialLevel) || (arrow2 && !special_->tutorialLevel2)) return;
            if (value.is_null()) Fail("", "LevelSpecial." + name + ": not set");
            if (value.is_array()) {
                // An empty list has no null entry to find, so it needs a test of its own.
                if (value.empty()) Fail("", "LevelSpecial." + name + ": empty");
                for (const auto& e : value)
                    if (e.is_null()) Fail("", "LevelSpecial." + name + ": an entry is not set");
            }
        });
    }

    // Compares the world position, so moving a parent object breaks the point just as moving the
    // object itself does.
    void Point(const std::string& path, Vec3 expected) {
        if (GameObject* o = At(path))
            if (!Near(o->transform().position(), expected))
                Fail(path, "at " + Str(o->transform().position()) + ", expected " + Str(expected));
    }

    // The montage points are pinned to exact coordinates, while most slots are only required to
    // exist under their numbered names. The slots between arm and leg and the player's start are
    // also held to a range.
    void FixedPoints() {
        Point("Line/Heads/PreMontagePoint", {-0.52f, 15.87f, 54.944f});
        Point("Line/Body/BodyMontagePoint", {-0.51f, 13.128f, 51.705f});
        Point("Line/Arm/ArmMontagePoint", {-1.78f, 13.32f, 32.1f});
        Point("Line/Leg/LegMontagePoint", {-0.24f, 9.41f, 14.69f});
        // A row stands for the objects group/prefix_0 to group/prefix_(count - 1). The first row
        // therefore asks for HeadSlot_0 to HeadSlot_5 under Line/Heads/HeadSlots. Further slots
        // beyond the count are not reported.
        struct Slots {
            const char* group;
            const char* prefix;
            int count;
        };
        for (const Slots& s :
             {Slots{"Line/Heads/HeadSlots", "HeadSlot", 6}, Slots{"Line/HeadBodySlots", "HeadBodySlot", 6},
              Slots{"Line/HeadBodyArmSlots", "HeadBodyArmSlot", 6},
              Slots{"Line/FinishSlots", "FinishSlot", 6}, Slots{"Line/Body/BodySlots", "BodySlot", 5},
              Slots{"Line/Arm/ArmSlots", "ArmSlot", 5}, Slots{"Line/Leg/LegSlots", "LegSlot", 5},
              Slots{"Line/ArmorStation", "ArmorPoint", 4}}) {
            for (int i = 0; i < s.count; ++i)
                At(std::string(s.group) + "/" + s.prefix + "_" + std::to_string(i));
        }
        // The line runs along -z near x = 0; the battlefield lies beyond the camera's FakeOrigin.
        for (int i = 0; i < 6; ++i)
            if (GameObject* o = At("Line/HeadBodyArmSlots/HeadBodyArmSlot_" + std::to_string(i))) {
                Vec3 p = o->transform().position();
                // The z limits are those of the leg and arm montage points, 14.69 and 32.1. The y
                // limits are their heights, 9.41 and 13.32, widened by 0.01 on each side.
                if (std::fabs(p.x) > 1 || p.z < 14.69f || p.z > 32.1f || p.y < 9.4f || p.y > 13.33f)
                    Fail(o->Path(), "off the line between the arm and leg montage points: " + Str(p));
            }
        if (GameObject* start = At("FactoryFloor/PlayerStart")) {
            Vec3 p = start->transform().position();
            // The hall is taken as x from 0 to 40 and z from 0 to 80. The battlefield's side
            // begins at the same x = 40 that Tags() and WarDoor() use.
            if (p.x < 0 || p.x > 40 || p.z < 0 || p.z > 80)
                Fail("FactoryFloor/PlayerStart", "outside the hall");
        }
    }

    // The tags the contact rules test, each on at least one trigger volume.
    void Tags() {
        // Counts objects per tag. An object with several trigger colliders adds one.
        std::map<std::string, int> triggers;
        Visit(*root_, [&](GameObject& o) {
            if (HasTrigger(o)) ++triggers[o.tag()];
        });
        // Looking up a tag that was not found adds it with the count 0, which is the value tested.
        // It also means that "TargetPos" has an entry in the map by the time the loop below looks
        // for it.
        for (const char* tag : {"HeadCreatorArea", "BodyCreatorArea", "ArmCreatorArea", "LegCreatorArea",
                                "Button",          "ArmorDoor",       "Door",           "GymPos",
                                "TrainingPos",     "WarPos",          "WarQue",         "ShootingPos",
                                "Barbell",         "Boxing",          "Running",        "Running2",
                                "Dumbell",         "LvDoor",          "endreachedset",  "TargetPos"})
            if (triggers[tag] == 0) Fail("", std::string("no trigger volume tagged \"") + tag + "\"");
        int ground = 0, inner = 0;
        // Floors must be solid, so triggers are skipped here. The comparisons add 1 or 0 to the
        // counters.
        Visit(*root_, [&](GameObject& o) {
            auto* c = o.GetComponent<host::Collider>();
            if (!c || c->isTrigger) return;
            ground += o.tag() == "Ground";
            inner += o.tag() == "InnerGround";
        });
        if (ground == 0 || inner == 0)
            Fail("", "the floors tagged \"Ground\" and \"InnerGround\" are missing");
        for (const auto& [tag, n] : triggers)
            if (tag == "TargetPos") {
                // Walks the level again to name each offending object. An enemy position exactly
                // at x = 40 already counts as being on the wrong side.
                Visit(*root_, [&](GameObject& o) {
                    if (o.tag() == "TargetPos" && o.transform().position().x <= 40)
                        Fail(o.Path(), "an enemy position on this side of the FakeOrigin (x = 40)");
                });
            }
    }

    void CreatorZones() {
        for (const char* name : {"HeadCreatorZone", "BodyCreatorZone", "ArmCreatorZone", "LegCreatorZone"}) {
            GameObject* zone = At(std::string("CreatorZones/") + name);
            if (!zone) continue;
            if (!HasTrigger(*zone)) Fail(zone->Path(), "no trigger volume");
            // Leaving this zone here keeps the child lookups below, and the one in PadNumber(),
            // within the list.
            if (zone->children().size() < 4) {
                Fail(zone->Path(), "needs children 0 to 3 (frame, number, plate, cash icon)");
                continue;
            }
            if (!zone->children()[1]->GetComponent<host::TextMesh3D>())
                Fail(zone->Path(), "child 1 has no 3D text");
            PadNumber(*zone);
        }
        // These pads are tested for the place of their number. PadNumber() reads child 1, so a pad
        // must have at least two children before it is called.
        for (const char* path : {"Upgrades/GymUpgradeZone", "Upgrades/PolygonUpgradeZone",
                                 "Upgrades/AttackFieldUpgradeZone", "Helper/HelperZone"})
            if (GameObject* pad = At(path); pad && pad->children().size() >= 2) PadNumber(*pad);
    }

    // A pad's number stays in sight while someone pays on it: the follow camera looks north
    // and down, so the number stands low just south of the pad, in front of the payer wherever
    // the payer stands on it, even on its south edge (on the pad it is hidden in the body of a
    // payer who came in from the south).
    void PadNumber(GameObject& pad) {
        // The offset from the pad's centre to its number in world axes, where north is +z and
        // south is -z.
        const Vec3 d = pad.children()[1]->transform().position() - pad.transform().position();
        const float half = 2.3f;  // the pads are 4.6 m square
        // With half = 2.3 the number must lie between z = -3.9 and z = -3.1, that is 0.8 to 1.6 m
        // beyond the south edge. It must also stay within the pad's width and at most 1 m up. An
        // offset of (0, 0.1, -3.5) passes, while z = -2 is still on the pad and fails.
        if (d.z > -half - 0.8f || d.z < -half - 1.6f || std::fabs(d.x) > half || d.y > 1.0f)
            Fail(pad.Path(), "the number at " + Str(d) + " from the centre is hidden by whoever pays on it");
    }

    // Spot names are their numbers, in order, at least as many as the largest waiting limit.
    void Queue(const std::string& group, const char* tag, int count) {
        GameObject* g = At(group);
        if (!g) return;
        // The number the next spot should carry. It starts at 1 and rises with every numbered
        // child, so in the end it is one more than the number of spots found.
        int expected = 1;
        for (GameObject* spot : g->children()) {
            int n = 0;
            // Children whose names are not plain integers may stand among the spots. They are
            // passed over and do not advance the count.
            if (!ParseInt(spot->name(), n)) continue;
            // The count goes on after a mismatch, so one gap is reported at every spot behind it:
            // for 1, 3, 4 both "3" and "4" are named. The first message shows where the gap is.
            if (n != expected) Fail(spot->Path(), "spot " + std::to_string(expected) + " expected here");
            if (spot->tag() != tag) Fail(spot->Path(), std::string("not tagged \"") + tag + "\"");
            if (!HasTrigger(*spot)) Fail(spot->Path(), "no trigger volume");
            ++expected;
        }
        // Sixteen spots leave `expected` at 17, and 17 - 1 meets a need of 16. More spots than
        // needed are accepted.
        if (expected - 1 < count)
            Fail(group, std::to_string(expected - 1) + " numbered spots, needs " + std::to_string(count));
    }

    void Queues() {
        // The last argument is the least number of spots for that queue. The path tests below ask
        // for spots 16 and 32 by name or count, so these numbers belong together.
        Queue("Stations/GymQueue", "GymPos", 16);
        Queue("Stations/PolygonQueue", "TrainingPos", 16);
        Queue("Stations/WarQueue", "WarPos", 32);
    }

    void Stations() {
        // Gym: five kinds at level 1, nine positions with level 2 (the gym limits 5 and 9).
        std::map<std::string, int> level1, all;
        // Both halves of the gym are walked in one loop. `all` counts the positions of both, while
        // `level1` counts the first half alone.
        for (const char* group : {"Stations/Gym/GymLevel1", "Stations/Gym/GymLevel2"})
            if (GameObject* g = At(group))
                Visit(*g, [&](GameObject& o) {
                    for (const char* kind : {"Barbell", "Boxing", "Running", "Running2", "Dumbell"})
                        if (o.tag() == kind && HasTrigger(o)) {
                            // A position counts when the tag and a trigger are on the same object.
                            // A tagged object without a trigger adds nothing, and the shortage
                            // then shows in the totals below.
                            ++all[kind];
                            // The group's path ends in "1" for GymLevel1 and in "2" for GymLevel2,
                            // so renaming these groups would change what is counted here.
                            if (std::string(group).ends_with("1")) ++level1[kind];
                            if (o.tag() == std::string("Boxing") &&
                                (!o.transform().parent() ||
                                 o.transform().parent()->gameObject().children().empty()))
                                Fail(o.Path(), "a boxing position's parent needs the bag as child 0");
                        }
                });
        int total = 0;
        // Level 1 must offer every kind at least once, which makes five. The sum over both halves
        // must reach nine, in whatever mix of kinds.
        for (const char* kind : {"Barbell", "Boxing", "Running", "Running2", "Dumbell"}) {
            if (level1[kind] == 0)
                Fail("Stations/Gym/GymLevel1", std::string("no \"") + kind + "\" position");
            total += all[kind];
        }
        if (total < 9) Fail("Stations/Gym", std::to_string(total) + " gym positions, needs 9");
        // Polygon: ten shooting positions named with a 10-character prefix and their number.
        int shooting = 0;
        if (GameObject* p = At("Stations/Polygon"))
            Visit(*p, [&](GameObject& o) {
                if (o.tag() != "ShootingPos") return;
                ++shooting;
                int n = 0;
                // "ShootSpot_" is 10 characters long, so "ShootSpot_5" gives 5. The length is
                // tested first because substr(10) throws on a name shorter than 10 characters, and
                // a name of exactly 10 has no number left.
                if (o.name().size() <= 10 || !ParseInt(o.name().substr(10), n))
                    Fail(o.Path(), "a shooting position's name is 10 characters and its number");
                GameObject* holder = o.children().empty() ? nullptr : o.children()[0];
                // The order of these tests matters: each one makes the next lookup valid, from the
                // carrier to its child 0 and then to the marks below it.
                if (!holder || !holder->GetComponent<host::Rigidbody>() || holder->children().empty() ||
                    holder->children()[0]->children().size() < 5)
                    Fail(o.Path(),
                         "child 0 must be a target carrier (with a rigid body) whose child 0 has 5 marks");
            });
        if (shooting < 10)
            Fail("Stations/Polygon", std::to_string(shooting) + " shooting positions, needs 10");
        // Buttons: one of each type, each with the cap and frame of its type.
        int type = 0;
        // The names stand in the order of the buttonType values 0, 1 and 2, which `type` follows.
        // Reordering either one without the other breaks the comparison.
        for (const char* name : {"Stations/GymButton", "Stations/PolygonButton", "Stations/ActionButton"}) {
            GameObject* b = At(name);
            auto* button = b ? b->GetComponent<ButtonSpecial>() : nullptr;
            if (b && !button) Fail(name, "no ButtonSpecial");
            if (!button) continue;
            if (static_cast<int>(button->buttonType) != type) Fail(name, "wrong buttonType");
            // Rows follow the buttonType values, so pair[1] holds the polygon button's cap and
            // frame. The entries are pointers to the references, hence the star in the test below
            // before asking whether one is set.
            const host::Ref<host::MeshRenderer>* pair[3][2] = {
                {&button->mainButtonGym, &button->holderButtonGym},
                {&button->mainButtonPolygon, &button->holderButtonPolygon},
                {&button->mainButtonAction, &button->holderButtonAction}};
            if (!*pair[type][0] || !*pair[type][1]) Fail(name, "the cap and frame of its type are not set");
            ++type;
        }
    }

    // The leaves slide on their parent's local x; the back trigger writes world y and z into
    // local ones, so the parent has no rotation and sits at y = z = 0.
    void WarDoor() {
        GameObject* door = At("Battlefield/WarDoor");
        // At() has already reported a missing door, so a message is added here only for a door
        // with too few children.
        if (!door || door->children().size() < 3) {
            if (door) Fail(door->Path(), "needs the two leaves as children 0 and 1 and the back trigger");
            return;
        }
        Vec3 p = door->transform().position();
        Vec3 e = door->transform().eulerAngles();
        // x is left free, since the door may stand anywhere along it. The seam test below limits
        // it instead.
        if (std::fabs(p.y) > 1e-4f || std::fabs(p.z) > 1e-4f ||
            std::fabs(e.x) + std::fabs(e.y) + std::fabs(e.z) > 1e-3f)
            Fail(door->Path(), "must sit unrotated at y = z = 0");
        // These are local positions along the slide, so they hold wherever the door stands in x.
        if (std::fabs(door->children()[0]->transform().localPosition().x - 37.6f) > 1e-3f ||
            std::fabs(door->children()[1]->transform().localPosition().x - 52.73f) > 1e-3f)
            Fail(door->Path(), "the leaves must rest closed at local x 37.6 and 52.73");
        // 45.165 is the middle between the resting places of the leaves, (37.6 + 52.73) / 2. It is
        // turned into a world x because the door's own position shifts it.
        float seam = door->transform().TransformPoint({45.165f, 0, 0}).x;
        if (seam <= 40) Fail(door->Path(), "the door opens onto this side of the FakeOrigin");
    }

    // Soldiers chase any robot (the player counts as one) within squared distance 3000, 54.8 m
    // (vehicles 55.7 m), and robots at war halt 40 m from the nearest enemy. So every enemy post
    // keeps 60 m from every place north of the war door where robots wait and the player works
    // (their trigger volumes), and lies more than 45 m beyond the door's line, so that robots
    // marching on it are through the door before they halt; posts and spawners stand on the
    // battlefield's floor, clear of its walls.
    void Battle() {
        // 60 leaves a margin over the chase distances of 54.8 and 55.7 m, and 45 one over the halt
        // at 40 m. If the chase or halt distances in the game change, these have to follow.
        static constexpr float kClear = 60, kBeyondTheDoor = 45, kFromTheWalls = 2;
        GameObject* door = At("Battlefield/WarDoor");
        if (!door) return;
        // WarDoor() demands z = 0 for the door, so in a correct level this is 0: places with z
        // above 0 are north of it and posts need z of -45 or less.
        const float line = door->transform().position().z;
        std::vector<GameObject*> posts, spawners, north;
        std::vector<host::Bounds> floors;
        // One walk fills all four lists, and an object may enter more than one. Floors are the
        // solid colliders of objects tagged "Ground", kept as boxes.
        Visit(*root_, [&](GameObject& o) {
            if (o.GetComponent<HumanTargetPositionActor>()) posts.push_back(&o);
            if (o.GetComponent<HumanPositionFindActor>()) spawners.push_back(&o);
            // The place is represented by its object's position, not by the edge of its volume, so
            // the distances below run from centre to post.
            if (HasTrigger(o) && o.transform().position().z > line) north.push_back(&o);
            for (host::Collider* c : o.GetComponents<host::Collider>())
                if (!c->isTrigger && o.tag() == "Ground") floors.push_back(c->bounds());
        });
        if (posts.empty()) Fail("", "no enemy positions");
        for (GameObject* post : posts) {
            const Vec3 p = post->transform().position();
            // A plain search for the closest place, so that a post gets at most one distance
            // message, naming the worst offender.
            GameObject* nearest = nullptr;
            for (GameObject* place : north)
                if (!nearest ||
                    Flat(p, place->transform().position()) < Flat(p, nearest->transform().position()))
                    nearest = place;
            // With no place north of the door the distance is set to 61, which passes and keeps
            // the message from dereferencing a null `nearest`. Exactly 60 m is still too close.
            if (const float d = nearest ? Flat(p, nearest->transform().position()) : kClear + 1; d <= kClear)
                Fail(post->Path(), std::to_string(d) + " m from " + nearest->Path() +
                                       ": its soldier would come for whoever stands there");
            if (p.z > line - kBeyondTheDoor)
                Fail(post->Path(),
                     "at " + Str(p) + ": robots marching on it halt before they are through the door");
        }
        // Spawners join the posts for the floor test alone. The distance rules above apply to
        // posts.
        std::vector<GameObject*> standing = posts;
        standing.insert(standing.end(), spawners.begin(), spawners.end());
        for (GameObject* o : standing) {
            const Vec3 p = o->transform().position();
            bool onFloor = false;
            // Each floor is shrunk by 2 m on all four sides, and the point must lie inside one
            // shrunken box. A floor from x = 40 to 80 accepts x between 42 and 78. A point on the
            // joint of two adjoining floors lies in neither.
            for (const host::Bounds& b : floors)
                onFloor |= p.x > b.min.x + kFromTheWalls && p.x < b.max.x - kFromTheWalls &&
                           p.z > b.min.z + kFromTheWalls && p.z < b.max.z - kFromTheWalls;
            if (!onFloor) Fail(o->Path(), "at " + Str(p) + ": off the battlefield's floor");
        }
    }

    host::AssetLibrary& assets_;
    std::string file_;
    // Null until Run() has loaded the level.
    GameObject* root_ = nullptr;
    LevelSpecial* special_ = nullptr;
    std::vector<std::string> problems_;
};

class LevelBlueprint : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the component types are
    // registered before any level is loaded.
    static void SetUpTestSuite() { app::RegisterAllComponents(); }
    // Each test gets a fresh fixture and with it its own world. The libraries are locals of the
    // test bodies, so they are destroyed before the world they were given.
    host::World world;
};

TEST_F(LevelBlueprint, EveryLevelAssetKeepsTheBlueprintsInvariants) {
    host::AssetLibrary assets(world, AssetsDir());
    int levels = 0;
    // The folder is listed in no fixed order, so the order of failures can differ between
    // machines. Files with another extension are ignored.
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() / "levels")) {
        if (entry.path().extension() != ".json") continue;
        ++levels;
        std::string file = "levels/" + entry.path().filename().string();
        // Each problem becomes its own failure, so one run lists everything wrong in all the
        // levels.
        for (const std::string& problem : BlueprintCheck(assets, file).Run()) ADD_FAILURE() << problem;
    }
    // Pins the number of levels, so a lost file or an empty folder cannot pass unnoticed. Adding a
    // level means raising it.
    EXPECT_EQ(levels, 8);
}

TEST_F(LevelBlueprint, TheTutorialsDifferOnlyByTheirOwnFields) {
    host::AssetLibrary assets(world, AssetsDir());
    // Returns the component of the loaded prefab, not of an instance. The shared pointer from Load
    // ends with the statement, so the result relies on the library keeping the level.
    auto special = [&](const char* level) {
        return assets.Load<Game::Helpers::GameLevel>(level)->prefab_Level.Get()->GetComponent<LevelSpecial>();
    };
    EXPECT_TRUE(special("levels/Tutorial_01.json")->tutorialLevel);
    EXPECT_FALSE(special("levels/Tutorial_01.json")->tutorialLevel2);
    EXPECT_TRUE(special("levels/Tutorial_02.json")->tutorialLevel2);
    EXPECT_FALSE(special("levels/Tutorial_02.json")->tutorialLevel);
    // The first tutorial shows the head zone's arrow and no other at first.
    GameObject* arrows = assets.Load<Game::Helpers::GameLevel>("levels/Tutorial_01.json")->prefab_Level.Get();
    // The variable first holds the level's root and from here on the group of arrows.
    arrows = host::FindChildByPath(*arrows, "TutorialArrows");
    ASSERT_NE(arrows, nullptr);
    for (GameObject* a : arrows->children())
        EXPECT_EQ(a->activeSelf(), a->name() == "HeadCreator") << a->name();
    for (const char* level : {"levels/Level_01.json", "levels/Random_C.json"}) {
        EXPECT_FALSE(special(level)->tutorialLevel) << level;
        EXPECT_FALSE(special(level)->tutorialLevel2) << level;
        // Its references point into its own copy of the blueprint.
        GameObject* root = assets.Load<Game::Helpers::GameLevel>(level)->prefab_Level.Get();
        // Climbs from the referenced button to the top of its hierarchy and compares addresses. A
        // button belonging to another level's copy would end at a different root. The comparison
        // needs repeated loads of one path to yield the same prefab.
        EXPECT_EQ(&special(level)->gymButton.Get()->gameObject().transform().root(), &root->transform())
            << level;
    }
}

// The walkable floor joins every stop of the robots' road and of the player's rounds; the gym's
// level-2 half stays closed until its upgrade.
TEST_F(LevelBlueprint, PathsJoinEveryStationOnTheFloor) {
    host::AssetLibrary assets(world, AssetsDir());
    // The level is instantiated into the world before its graph is scanned, and the scan must
    // succeed before any path is asked for.
    GameObject& level =
        world.Instantiate(*assets.Load<Game::Helpers::GameLevel>("levels/Level_01.json")->prefab_Level.Get());
    auto* graph = level.GetComponent<host::PathGraph>();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->Scan());
    // Drops the height, so markers placed above the floor are looked up on the plane y = 0. A
    // missing object is recorded as a failure and the origin is used instead. EXPECT is needed
    // here because ASSERT does not compile in a function that returns a value.
    auto at = [&](const std::string& path) {
        GameObject* o = host::FindChildByPath(level, path);
        EXPECT_NE(o, nullptr) << path;
        Vec3 p = o ? o->transform().position() : Vec3{};
        return Vec3{p.x, 0, p.z};
    };
    // Only the outcome matters in this test, so the corners are thrown away.
    auto status = [&](const std::string& from, const std::string& to) {
        std::vector<Vec3> corners;
        return graph->FindPath(at(from), at(to), corners);
    };
    // The pairs follow a robot from the pool through gym, polygon and war queue to the enemy
    // posts, then the enemies from their spawners, then the player from the start. The first and
    // last spots stand for a whole queue.
    const std::vector<std::pair<std::string, std::string>> legs = {
        {"Line/RobotPool/RobotWalkOutPoint", "Stations/GymQueue/1"},
        {"Line/RobotPool/RobotWalkOutPoint", "Stations/GymQueue/16"},
        {"Stations/GymQueue/1", "Stations/Gym/GymLevel1/BarbellPos_1"},
        {"Stations/GymQueue/1", "Stations/Gym/GymLevel1/BoxingStation_1/BoxingPos_1"},
        {"Stations/GymQueue/1", "Stations/Gym/GymLevel1/Treadmill_1/RunningPos_1"},
        {"Stations/GymQueue/1", "Stations/Gym/GymLevel1/Treadmill_2/Running2Pos_2"},
        {"Stations/GymQueue/1", "Stations/Gym/GymLevel1/DumbellPos_1"},
        {"Stations/Gym/GymLevel1/DumbellPos_1", "Stations/PolygonQueue/1"},
        {"Stations/Gym/GymLevel1/DumbellPos_1", "Stations/PolygonQueue/16"},
        {"Stations/PolygonQueue/1", "Stations/Polygon/PolygonLevel1/ShootSpot_1"},
        {"Stations/PolygonQueue/1", "Stations/Polygon/PolygonLevel1/ShootSpot_5"},
        {"Stations/Polygon/PolygonLevel1/ShootSpot_5", "Stations/WarQueue/1"},
        {"Stations/Polygon/PolygonLevel1/ShootSpot_5", "Stations/WarQueue/32"},
        {"Stations/WarQueue/32", "Enemies/TargetPositions/TargetPos_1"},
        {"Stations/WarQueue/1", "Enemies/TargetPositions/TargetPos_8"},
        {"Enemies/Spawners/EnemySpawner_West", "Enemies/TargetPositions/TargetPos_1"},
        {"Enemies/Spawners/EnemySpawner_East", "Enemies/TargetPositions/TargetPos_8"},
        {"FactoryFloor/PlayerStart", "CreatorZones/HeadCreatorZone"},
        {"FactoryFloor/PlayerStart", "CreatorZones/LegCreatorZone"},
        {"FactoryFloor/PlayerStart", "Stations/GymButton"},
        {"FactoryFloor/PlayerStart", "Stations/PolygonButton"},
        {"FactoryFloor/PlayerStart", "Stations/ActionButton"},
        {"FactoryFloor/PlayerStart", "Upgrades/GymUpgradeZone"},
        {"FactoryFloor/PlayerStart", "Helper/HelperZone"},
        {"FactoryFloor/PlayerStart", "Upgrades/AttackFieldUpgradeZone"},
        {"FactoryFloor/PlayerStart", "Battlefield/Flags"},
    };
    for (const auto& [from, to] : legs)
        EXPECT_EQ(status(from, to), host::PathStatus::Complete) << from << " -> " << to;
    // Partial means that the path stops short of its goal. Complete here would mean that the
    // level-2 half is already open in a fresh level.
    EXPECT_EQ(status("Stations/GymQueue/1", "Stations/Gym/GymLevel2/BarbellPos_2"),
              host::PathStatus::Partial);
}

// The first tutorial sends the player between the creator zones and the station buttons; a
// straight walk between any two of them keeps clear of every paid pad (a pad takes cash the
// moment the player stands on it).
TEST_F(LevelBlueprint, NoPaidPadLiesOnTheTutorialsWalks) {
    host::AssetLibrary assets(world, AssetsDir());
    for (const char* file : {"levels/Tutorial_01.json", "levels/Tutorial_02.json", "levels/Level_01.json"}) {
        GameObject& level =
            world.Instantiate(*assets.Load<Game::Helpers::GameLevel>(file)->prefab_Level.Get());
        auto at = [&](const char* path) {
            GameObject* o = host::FindChildByPath(level, path);
            EXPECT_NE(o, nullptr) << path;
            return o ? o->transform().position() : Vec3{};
        };
        const char* stops[] = {"CreatorZones/HeadCreatorZone", "CreatorZones/BodyCreatorZone",
                               "CreatorZones/ArmCreatorZone",  "CreatorZones/LegCreatorZone",
                               "Stations/GymButton",           "Stations/PolygonButton",
                               "FactoryFloor/PlayerStart"};
        const char* pads[] = {"Upgrades/GymUpgradeZone", "Upgrades/PolygonUpgradeZone",
                              "Upgrades/AttackFieldUpgradeZone", "Helper/HelperZone"};
        // 2.9 m in all. Widening the pad by the player's half width lets the player be treated as
        // a point in the test below.
        const float reach = 2.3f + 0.6f;  // half a pad and the player's half width
        for (const char* a : stops)
            for (const char* b : stops) {
                // Compares the names as text, which skips a stop paired with itself and takes each
                // pair once: 7 stops give 21 walks. The walk is a straight line, so the direction
                // makes no difference.
                if (std::string(a) >= b) continue;
                const Vec3 p = at(a), q = at(b);
                for (const char* pad : pads) {
                    const Vec3 c = at(pad);
                    // Samples along the walk, every 0.25 m, against the pad's square.
                    const int n = std::max(1, static_cast<int>(host::Distance(p, q) / 0.25f));
                    // Both ends are sampled, as i runs from 0 to n. A walk of 10.1 m gives n = 40
                    // and steps of about 0.2525 m. The minimum of 1 for n avoids a division by
                    // zero when two stops nearly coincide.
                    for (int i = 0; i <= n; ++i) {
                        const Vec3 w = p + (q - p) * (static_cast<float>(i) / static_cast<float>(n));
                        if (std::fabs(w.x - c.x) < reach && std::fabs(w.z - c.z) < reach) {
                            ADD_FAILURE() << file << ": " << a << " -> " << b << " crosses " << pad << " at "
                                          << w.x << ", " << w.z;
                            // Ends this walk's samples for this pad, so a crossing is reported
                            // once, at its first point.
                            break;
                        }
                    }
                }
            }
        // Removes the level before the next one is instantiated, so that the copies do not pile up
        // in the same world.
        world.Destroy(level);
    }
}

// Whether the way through `corners` crosses the trigger box of `volume` (seen from above).
bool Crosses(const std::vector<Vec3>& corners, const GameObject& volume) {
    // Returns false when the volume has no box of its own or the way has no segment. The box is
    // taken as unrotated and unscaled, since its centre and size are used without the transform's
    // rotation or scale. A gate that is turned or scaled would need more than this.
    const host::BoxCollider* box = volume.GetComponent<host::BoxCollider>();
    if (!box || corners.size() < 2) return false;
    const Vec3 c = volume.transform().position() + box->center;
    const Vec3 h = box->size * 0.5f;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        // Clip the segment against the box's x and z slabs.
        const Vec3 a = corners[i], d = corners[i + 1] - corners[i];
        // t0 and t1 bound the part of the segment, from 0 at its start to 1 at its end, that lies
        // within the slabs handled so far.
        float t0 = 0, t1 = 1;
        bool inside = true;
        for (auto [p, v, lo, hi] :
             {std::tuple{a.x, d.x, c.x - h.x, c.x + h.x}, std::tuple{a.z, d.z, c.z - h.z, c.z + h.z}}) {
            // A segment that hardly moves along this axis cannot be divided by `v`. It stays
            // within the slab for its whole length or not at all, so its start decides.
            if (std::fabs(v) < 1e-6f) {
                if (p < lo || p > hi) inside = false;
                continue;
            }
            float e0 = (lo - p) / v, e1 = (hi - p) / v;
            // When the segment runs towards smaller values it meets the `hi` side first, so entry
            // and exit have to be swapped.
            if (e0 > e1) std::swap(e0, e1);
            t0 = std::max(t0, e0);
            t1 = std::min(t1, e1);
        }
        // The slabs must be occupied at the same time. From (0, 0) to (10, 10), a box with x 4 to
        // 6 and z 7 to 9 gives 0.4 to 0.6 and 0.7 to 0.9. Then t0 = 0.7 exceeds t1 = 0.6, and the
        // way misses the box. Touching an edge counts as crossing.
        if (inside && t0 <= t1) return true;
    }
    return false;
}

// Every robot on its way from a shooting position to a war queue spot (any of the 32, in either
// size of the hall) passes the eyes volume and the "LvDoor" gate.
TEST_F(LevelBlueprint, EveryWayToTheWarQueuePassesTheEyesAndTheLevelGate) {
    host::AssetLibrary assets(world, AssetsDir());
    GameObject& level =
        world.Instantiate(*assets.Load<Game::Helpers::GameLevel>("levels/Level_01.json")->prefab_Level.Get());
    auto* graph = level.GetComponent<host::PathGraph>();
    ASSERT_NE(graph, nullptr);
    GameObject* eyes = host::FindChildByPath(level, "Stations/RobotRoad/EyesGate");
    GameObject* gate = host::FindChildByPath(level, "Stations/RobotRoad/LvDoor");
    ASSERT_NE(eyes, nullptr);
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->tag(), "LvDoor");
    std::vector<GameObject*> from, to;
    Visit(level, [&](GameObject& o) {
        if (o.CompareTag("ShootingPos")) from.push_back(&o);
        if (o.CompareTag("WarPos")) to.push_back(&o);
    });
    // The counts are asserted first, because with an empty list the loops below would pass without
    // testing a single way.
    ASSERT_EQ(from.size(), 10u);
    ASSERT_GE(to.size(), 32u);
    // The small hall must come first: the change to level 2 is made on the same instance and is
    // not undone.
    for (bool bigHall : {false, true}) {
        SCOPED_TRACE(bigHall ? "the hall at level 2" : "the hall at level 1");
        if (bigHall)
            for (const char* part : {"RightBorder", "FrontBorder", "BackBorder", "InnerPlane"}) {
                // Each part exists in two forms named with "Lv1" and "Lv2", and the pair is
                // swapped to give the larger hall.
                const std::string base = std::string("FactoryFloor/InnerSection/") + part;
                host::FindChildByPath(level, base + "Lv1")->SetActive(false);
                host::FindChildByPath(level, base + "Lv2")->SetActive(true);
            }
        // Scans again in each round, since the borders and the floor have changed and the graph
        // has to be built from the new ones.
        ASSERT_TRUE(graph->Scan());
        for (GameObject* a : from)
            for (GameObject* b : to) {
                std::vector<Vec3> corners;
                Vec3 pa = a->transform().position(), pb = b->transform().position();
                // An incomplete path ends the test at once, because its corners would say nothing
                // about the gates. The two gate checks below go on after a failure and so list
                // every way that misses.
                ASSERT_EQ(graph->FindPath({pa.x, 0, pa.z}, {pb.x, 0, pb.z}, corners),
                          host::PathStatus::Complete)
                    << a->name() << " -> " << b->Path();
                EXPECT_TRUE(Crosses(corners, *eyes))
                    << a->name() << " -> " << b->Path() << " misses the eyes";
                EXPECT_TRUE(Crosses(corners, *gate))
                    << a->name() << " -> " << b->Path() << " misses the gate";
            }
    }
}

TEST_F(LevelBlueprint, BrokenLevelsAreReportedWithFileAndField) {
    // Uses a folder of deliberately broken levels instead of the game's assets.
    host::AssetLibrary assets(world, std::filesystem::path(MECHLINE_APP_TEST_DATA) / "blueprint");
    struct Case {
        const char* level;
        const char* message;
    };
    // Unset.json appears twice to show that the check goes on after its first finding: an unset
    // field and a missing object are both reported for the same file.
    const Case cases[] = {
        {"levels/NoSpecial.json",
         "levels/NoSpecial.json: templates/levels/NoSpecial.json: no LevelSpecial on the root"},
        {"levels/Unset.json", "levels/Unset.json: templates/levels/Unset.json: LevelSpecial.helper: not set"},
        {"levels/Unset.json",
         "levels/Unset.json: templates/levels/Unset.json: Line/Heads/PreMontagePoint: missing"},
        {"levels/Dangling.json",
         "templates/levels/Dangling.json: Dangling: LevelSpecial.trainButton: no object at "
         "'Dangling/Stations/Nowhere'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = BlueprintCheck(assets, c.level).Run();
        bool found = false;
        // A case passes when its text occurs anywhere in one of the problems, so other findings
        // and a longer prefix do not matter.
        for (const std::string& p : problems) found |= p.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.level << " should report: " << c.message << "\ngot:\n"
                           << (problems.empty() ? std::string("nothing") : problems.front());
    }
}

}  // namespace
