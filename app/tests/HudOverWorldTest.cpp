// The in-play HUD sits over the world: on the phone-shaped windows, at the first frame of every
// level (the follow camera on the player at the level's start), no pad, button or world label in
// view lies under a piece of the HUD, and a creator zone's number stays readable past the player
// standing in the middle of the zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "game/player/CameraManager.h"
#include "game/player/LevelSpecial.h"
#include "game/player/TutorialGuide.h"
#include "game/production/CreatorZoneActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/upgrades/HelperZoneSpecial.h"
#include "game/upgrades/UpgradeArea.h"
#include "host/camera/Camera.h"
#include "host/camera/VirtualCamera.h"
#include "host/core/World.h"
#include "host/gfx/Screen.h"
#include "host/gfx/TextMesh3D.h"
#include "host/physics/BoxCollider.h"
#include "host/scene/AssetLibrary.h"
#include "host/ui/RectTransform.h"
#include "shell/GameLevel.h"
#include "shell/GameUiActor.h"
#include "shell/LevelManager.h"
#include "shell/PauseManager.h"

namespace hudtest {

using host::GameObject;
using host::Rect;
using host::Vec3;

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("MECHLINE_ASSETS"); env && *env) return env;
    return MECHLINE_ASSETS_DIR;
}

// The phone-shaped windows of the content tests.
struct Window {
    int width, height;
};
constexpr Window kPhones[] = {{540, 960}, {720, 1280}, {1080, 2340}};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

std::string Str(const Rect& r) {
    std::string s = "[";
    for (const int v : {int(r.x), int(r.y), int(r.max().x), int(r.max().y)}) {
        if (s.size() > 1) s += ", ";
        s += std::to_string(v);
    }
    return s + "]";
}

void Visit(const GameObject& o, const std::function<void(const GameObject&)>& f) {
    f(o);
    for (const GameObject* ch : o.children()) Visit(*ch, f);
}

class HudOverWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::RegisterAllComponents(); }

    void SetUp() override {
        assets.LoadScene(AssetsDir() / "scenes" / "main.json");
        auto* ui = world.FindObjectOfType<GameUiActor>();
        auto* pause = world.FindObjectOfType<Vantoro::Managers::PauseManager>();
        auto* cameras = world.FindObjectOfType<Game::Managers::CameraManager>();
        ASSERT_TRUE(ui && pause && cameras && ui->menu_InGame && ui->pnl_Header && pause->btn_Pause &&
                    cameras->cineCam);
        // The edge pointer shows only while the arrow it points to is off the screen.
        const auto* guide = world.FindObjectOfType<TutorialGuide>(true);
        const GameObject* edgePointer = guide ? guide->pointer.Get() : nullptr;
        for (const GameObject* holder : {ui->menu_InGame.Get(), ui->pnl_Header.Get()})
            for (int i = 0; i < holder->transform().childCount(); ++i)
                if (const GameObject& piece = holder->transform().GetChild(i)->gameObject();
                    piece.activeSelf() && &piece != edgePointer)
                    if (const auto* r = piece.GetComponent<host::RectTransform>()) hud.push_back(r);
        hud.push_back(pause->btn_Pause->gameObject().GetComponent<host::RectTransform>());
        follow = cameras->cineCam.Get();
        ASSERT_GE(hud.size(), 6u) << "the header's three, the kill bar, the hint and the pause button";
        camera = world.CreateObject("TestCamera").AddComponent<host::Camera>();
    }
    void TearDown() override { host::Screen::SetSize(oldWidth, oldHeight); }

    // The follow camera with the player at `player`, as the first frame shows it.
    void Aim(Vec3 player) {
        camera->transform().SetPosition(player + follow->followOffset);
        camera->transform().SetRotation(follow->transform().rotation());
        camera->fieldOfView = follow->fieldOfView;
    }
    // The screen rectangle (top-left origin, like the HUD's) around the given world points, or
    // false when any lies behind the camera.
    bool Project(const std::vector<Vec3>& points, Rect& out) const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec3& p : points) {
            const Vec3 s = camera->WorldToScreenPoint(p);
            if (s.z <= 0) return false;
            const float y = float(host::Screen::height()) - s.y;
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        out = {x0, y0, x1 - x0, y1 - y0};
        return true;
    }
    // The HUD's rectangles on the screen, top-left origin.
    std::vector<std::pair<Rect, std::string>> Hud() const {
        std::vector<std::pair<Rect, std::string>> out;
        for (const host::RectTransform* r : hud) {
            Rect s = r->screenRect();
            s.y = float(host::Screen::height()) - s.max().y;  // UI rectangles run from the bottom up
            out.push_back({s, r->gameObject().Path()});
        }
        return out;
    }

    // What a level shows on the floor: each pad's and button's footprint, each world label.
    struct Piece {
        std::string name;
        std::vector<Vec3> points;
    };
    static std::vector<Piece> Pieces(const GameObject& level) {
        std::vector<Piece> pieces;
        Visit(level, [&](const GameObject& o) {
            for (const GameObject* a = &o; a; a = a->parent())
                if (!a->activeSelf()) return;
            const bool pad = o.GetComponent<CreatorZoneActor>() || o.GetComponent<UpgradeArea>() ||
                             o.GetComponent<HelperZoneSpecial>() || o.GetComponent<ButtonSpecial>();
            if (pad)
                if (const auto* box = o.GetComponent<host::BoxCollider>()) {
                    Piece p{o.Path(), {}};
                    for (float sx : {-0.5f, 0.5f})
                        for (float sz : {-0.5f, 0.5f}) {
                            Vec3 corner = o.transform().TransformPoint(
                                box->center + Vec3{box->size.x * sx, 0, box->size.z * sz});
                            corner.y = 0;
                            p.points.push_back(corner);
                        }
                    pieces.push_back(p);
                }
            if (const auto* label = o.GetComponent<host::TextMesh3D>(); label && !label->text.empty())
                pieces.push_back({o.Path(), Extent(o, label->fontSize, label->text)});
        });
        return pieces;
    }
    // The corners of a camera-facing label (the follow camera looks along +z without turning).
    static std::vector<Vec3> Extent(const GameObject& o, float fontSize, const std::string& text) {
        const float scale = o.transform().lossyScale().y;
        const float h = fontSize * scale, w = h * 0.6f * float(text.size());
        const Vec3 c = o.transform().position();
        return {c + Vec3{-w / 2, -h / 2, 0}, c + Vec3{w / 2, h / 2, 0}};
    }

    host::World world;
    host::AssetLibrary assets{world, AssetsDir()};
    std::vector<const host::RectTransform*> hud;
    host::VirtualCamera* follow = nullptr;
    host::Camera* camera = nullptr;
    const int oldWidth = host::Screen::width(), oldHeight = host::Screen::height();
};

const char* const kLevels[] = {"Tutorial_01", "Tutorial_02", "Level_01", "Level_02",
                               "Level_03",    "Random_A",    "Random_B", "Random_C"};

TEST_F(HudOverWorld, NoPadButtonOrLabelInViewLiesUnderTheHudAtTheLevelsStart) {
    host::Screen::SetSize(540, 960);
    for (const char* name : kLevels) {
        SCOPED_TRACE(name);
        auto level = assets.Load<Game::Helpers::GameLevel>(std::string("levels/") + name + ".json");
        ASSERT_TRUE(level && level->prefab_Level);
        const GameObject& root = *level->prefab_Level.Get();
        const LevelSpecial* special = root.GetComponent<LevelSpecial>();
        ASSERT_TRUE(special && special->playerStart);
        const std::vector<Piece> pieces = Pieces(root);
        ASSERT_GE(pieces.size(), 10u);
        for (const Window w : kPhones) {
            SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
            host::Screen::SetSize(w.width, w.height);
            Aim(special->playerStart->transform().position());
            const Rect screen{0, 0, float(w.width), float(w.height)};
            int seen = 0;
            for (const Piece& piece : pieces) {
                Rect r;
                if (!Project(piece.points, r) || !Overlap(r, screen)) continue;
                ++seen;
                for (const auto& [h, hudName] : Hud())
                    EXPECT_FALSE(Overlap(r, h))
                        << piece.name << " " << Str(r) << " lies under " << hudName << " " << Str(h);
            }
            EXPECT_GE(seen, 2) << "the start shows the first pads";
        }
    }
}

// The number on a creator zone is what the player watches while paying: with the player standing
// in the middle of the zone, or on its south or north edge (coming in from the next zone along
// the column), the number lies clear of the player's figure and of the health bar over it.
TEST_F(HudOverWorld, AZonesNumberStaysReadableWithThePlayerOnIt) {
    auto level = assets.Load<Game::Helpers::GameLevel>("levels/Level_01.json");
    const GameObject& root = *level->prefab_Level.Get();
    int seen = 0;
    for (const Window w : kPhones) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        host::Screen::SetSize(w.width, w.height);
        Visit(root, [&](const GameObject& o) {
            const auto* zone = o.GetComponent<CreatorZoneActor>();
            const auto* box = o.GetComponent<host::BoxCollider>();
            if (!zone || !box) return;
            const auto* number = zone->text.Get();
            ASSERT_NE(number, nullptr) << o.Path();
            Rect shown;
            for (float along : {0.0f, -0.5f, 0.5f}) {
                const Vec3 at = o.transform().TransformPoint(box->center + Vec3{0, 0, box->size.z * along});
                const Vec3 feet{at.x, 0, at.z};
                Aim(feet);
                // The widest price the zones show.
                ASSERT_TRUE(Project(Extent(number->gameObject(), number->fontSize, "100"), shown));
                // The player's figure (2.7 m tall, 1.2 m across) and the health bar (2.4 m by 0.34 m,
                // 3.5 m up).
                Rect figure, bar;
                ASSERT_TRUE(Project({feet + Vec3{-0.6f, 0, 0}, feet + Vec3{0.6f, 2.7f, 0}}, figure));
                ASSERT_TRUE(Project({feet + Vec3{-1.2f, 3.33f, 0}, feet + Vec3{1.2f, 3.67f, 0}}, bar));
                EXPECT_FALSE(Overlap(figure, shown)) << o.Path() << " player at " << along << ": number "
                                                     << Str(shown) << ", player " << Str(figure);
                EXPECT_FALSE(Overlap(bar, shown)) << o.Path() << " player at " << along << ": number "
                                                  << Str(shown) << ", health bar " << Str(bar);
                ++seen;
            }
        });
    }
    EXPECT_EQ(seen, 4 * 3 * 3) << "four zones, three places, three windows";
}

// While the player pays into a creator zone, the station of the line that zone feeds (the heads'
// first slot, the body, arm and leg montage points, high on the line west of the zones) is on the
// screen and clear of the HUD, so the player sees the robot being built.
TEST_F(HudOverWorld, TheLineStationAZoneFeedsStaysInViewWhileThePlayerPaysThere) {
    const std::pair<const char*, const char*> kFeeds[] = {
        {"CreatorZones/HeadCreatorZone", "Line/Heads/HeadSlots/HeadSlot_0"},
        {"CreatorZones/BodyCreatorZone", "Line/Body/BodyMontagePoint"},
        {"CreatorZones/ArmCreatorZone", "Line/Arm/ArmMontagePoint"},
        {"CreatorZones/LegCreatorZone", "Line/Leg/LegMontagePoint"}};
    for (const char* name : kLevels) {
        SCOPED_TRACE(name);
        auto level = assets.Load<Game::Helpers::GameLevel>(std::string("levels/") + name + ".json");
        const GameObject& root = *level->prefab_Level.Get();
        for (const Window w : kPhones) {
            SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
            host::Screen::SetSize(w.width, w.height);
            for (const auto& [zonePath, stationPath] : kFeeds) {
                const host::Transform* zone = root.transform().Find(zonePath);
                const host::Transform* station = root.transform().Find(stationPath);
                ASSERT_TRUE(zone && station) << zonePath << " " << stationPath;
                Aim({zone->position().x, 0, zone->position().z});
                // A robot's head on the station, about a metre across.
                Rect r;
                const Vec3 at = station->position();
                ASSERT_TRUE(Project({at + Vec3{-0.6f, -0.6f, 0}, at + Vec3{0.6f, 0.6f, 0}}, r));
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.max().x <= w.width && r.max().y <= w.height)
                    << stationPath << " " << Str(r) << " is off the screen";
                for (const auto& [h, hudName] : Hud())
                    EXPECT_FALSE(Overlap(r, h))
                        << stationPath << " " << Str(r) << " lies under " << hudName << " " << Str(h);
            }
        }
    }
}

}  // namespace hudtest
