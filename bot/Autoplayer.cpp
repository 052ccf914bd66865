#include "bot/Autoplayer.h"

#include <cmath>
#include <cstdio>

#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "host/core/World.h"
#include "host/input/Input.h"

namespace bot {

namespace {
// How long a menu stays open before the bot taps it, as a person takes a moment to read it.
constexpr double kMenuPause = 0.6;
constexpr double kTapEvery = 1.0;
// The player counts as stuck when it moved less than this in kStuckSeconds of walking.
constexpr float kStuckDistance = 0.6f;
constexpr double kStuckSeconds = 1.5;
constexpr double kSidestepSeconds = 0.6;
// The lightest drag, just past the joystick's dead zone.
constexpr float kGentlest = 0.15f;

const host::PathGraph* LevelGraph() {
    const LevelSpecial* level = Game::Managers::GameManagerPlus::CurrentLevel();
    return level ? level->pathfinding.Get() : nullptr;
}

// Writes `at` only when it returns true.
bool PlayerPosition(host::Vec3& at) {
    const auto* players = Game::Managers::PlayerManager::Instance.Get();
    const host::GameObject* p = players ? players->player.Get() : nullptr;
    if (!p) return false;
    at = p->transform().position();
    return true;
}

// Distance on the ground: height is left out, so slopes and steps do not count as progress.
float Flat(host::Vec3 a, host::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

Autoplayer::Autoplayer(host::World& world, host::Input& input, Settings settings)
    : world_(world), input_(input), settings_(std::move(settings)), view_(world), hand_(input) {
    // Before the input applies the frame's events, so what the bot does this frame counts now.
    hook_ = world_.AddStageHook(host::Stage::Input, host::Input::kApplyOrder - 5, [this] { Frame(); });
}

Autoplayer::~Autoplayer() {
    // The hook captures `this`, so it must not outlive the object.
    world_.RemoveStageHook(hook_);
}

bool Autoplayer::WriteReport(std::string& error) const {
    if (settings_.reportFile.empty()) return true;
    return score_.report().Write(settings_.reportFile, error);
}

void Autoplayer::Frame() {
    // The bot plays on the game's clock, so that it plays the same game at any time scale: its
    // looks, its patience and the player's pace are in simulated seconds. While the world stands
    // (the pause panel, a time scale of 0) the clock goes on at the real pace, and the menus
    // there are tapped as at normal speed.
    const host::Time& time = world_.time();
    frameSeconds_ = time.deltaTime > 0 ? time.deltaTime : time.unscaledDeltaTime;
    clock_ += frameSeconds_;
    const double now = clock_;
    if (now + 1e-9 >= nextLook_) {
        nextLook_ = now + kLookEvery;
        Decide(now);
    }
    Walk(now);
}

void Autoplayer::Decide(double now) {
    view_.Look(sight_, looks_++ % kSweepEvery == 0);
    if (score_.Observe(sight_, now, static_cast<int64_t>(world_.objectCount()))) {
        const LevelRecord& last = score_.report().levels.back();
        if (settings_.announce) {
            int kills = 0;
            for (const auto& [kind, n] : last.kills) kills += n;
            std::printf(
                "autoplay: %s %s in %.1f s (robots %d, kills %d, cash +%lld -%lld, upgrades %zu, %lld KiB, "
                "%lld objects)\n",
                last.name.c_str(), last.won ? "won" : "lost", last.seconds, last.robotsBuilt, kills,
                static_cast<long long>(last.cashCollected), static_cast<long long>(last.cashSpent),
                last.upgrades.size(), static_cast<long long>(last.residentKiBAtStart),
                static_cast<long long>(last.objectsAtStart));
            std::fflush(stdout);
        }
        std::string error;
        // Written after each level, so an interrupted run keeps the levels already finished. A
        // failed write is only printed.
        if (!WriteReport(error)) std::fprintf(stderr, "mechline: %s\n", error.c_str());
        strategy_.Reset();
        navigator_.Forget();
        // A limit of zero or less means no limit.
        if (settings_.levels > 0 && static_cast<int>(score_.report().levels.size()) >= settings_.levels)
            world_.RequestQuit();
    }
    if (sight_.screen != screenShown_) {
        screenShown_ = sight_.screen;
        screenSince_ = now;
    }
    if (sight_.screen != Screen::InGame) {
        // Steering must be let go before a menu is tapped.
        hand_.Release();
        UseMenus(now);
        return;
    }
    // A copy, because Choose may change the goal that goal() refers to.
    const Goal before = strategy_.goal();
    const Goal& goal = strategy_.Choose(sight_, now);
    if (settings_.trace && (goal.kind != before.kind || goal.index != before.index || goal.pad != before.pad))
        std::fprintf(stderr,
                     "autoplay %.1f: %s %d%s%s at (%.0f, %.0f); player (%.0f, %.0f), cash %d, health %.0f, "
                     "robots %zu\n",
                     now, GoalName(goal.kind), goal.index, goal.pad.empty() ? "" : " ", goal.pad.c_str(),
                     goal.at.x, goal.at.z, sight_.playerAt.x, sight_.playerAt.z, sight_.cash, sight_.health,
                     sight_.robots.size());
}

void Autoplayer::UseMenus(double now) {
    if (now - screenSince_ < kMenuPause || now - lastTap_ < kTapEvery) return;
    const host::Button* button = nullptr;
    switch (sight_.screen) {
        case Screen::Home:
            button = sight_.play.Get();
            break;
        case Screen::Success:
            button = sight_.proceed.Get();
            break;
        case Screen::Fail:
            button = sight_.retry.Get();
            break;
        case Screen::Paused:
            button = sight_.resume.Get();
            break;
        default:
            return;
    }
    lastTap_ = now;
    if (button && hand_.Tap(*button)) return;
    if (sight_.screen == Screen::Paused) {
        // A pause panel without its Resume button: Escape goes on too.
        hand_.Release();
        input_.QueueKeyPress("Escape");
        return;
    }
    // The home screen without a Play button starts on a tap anywhere.
    hand_.TapAt(input_.width() * 0.5f, input_.height() * 0.5f);
}

void Autoplayer::Walk(double now) {
    const Goal& goal = strategy_.goal();
    host::Vec3 at;
    if (sight_.screen != Screen::InGame || goal.kind == Goal::Kind::None || !PlayerPosition(at)) {
        hand_.Release();
        return;
    }
    // The player's speed as seen after a frame of a full drag ahead (a wall or a crowd in the
    // way only slows it; a jump of more than 100 m a second, a new level's start, is no run).
    const double dt = frameSeconds_;
    if (hand_.dragging() && lastStrength_ >= 1 && dt > 0) {
        const float seen = Flat(at, lastAt_) / static_cast<float>(dt);
        if (seen > 0.5f && seen < 100) topSpeed_ = seen;
    }
    lastAt_ = at;
    lastStrength_ = 0;
    if (now < sidestepUntil_) {
        hand_.Steer(sidestep_);
        return;
    }
    const host::Vec3 way = navigator_.Toward(LevelGraph(), at, goal.at, now);
    if (way.magnitude() < 1e-4f) {
        hand_.Release();
        checkedAt_ = at;
        checkedWhen_ = now;
        return;
    }
    // Stuck is judged on a drag under way (at coarse frame times the press and the finger's
    // rest take more than the stuck time).
    if (!hand_.dragging()) {
        checkedAt_ = at;
        checkedWhen_ = now;
    }
    if (now - checkedWhen_ > kStuckSeconds) {
        if (Flat(at, checkedAt_) < kStuckDistance) {
            // Caught on a corner or a crowd: a step to one side, then plan again. The finger
            // comes up first and goes down again next frame, as a person's does when the
            // player will not go: a press that came down in the frame the joystick appeared
            // (before it listened) steers nothing for as long as it is held.
            hand_.Release();
            sidestep_ = {-way.z, 0, way.x};
            if ((looks_ / 7) % 2) sidestep_ = sidestep_ * -1.0f;
            sidestepUntil_ = now + kSidestepSeconds;
            navigator_.Forget();
            checkedAt_ = at;
            checkedWhen_ = now;
            return;
        }
        checkedAt_ = at;
        checkedWhen_ = now;
    }
    // Slow down on the last metres so as to stop on the spot, and where one frame of a full
    // drag would carry the player past it (coarse frames), drag only as far as is left. The same
    // for the corner it walks to: carried past it, out of its reach, the player turns back to it
    // in the next frame, past it again the other way, and swings about it for good.
    const float left = navigator_.remaining();
    float strength = left < 2.5f ? std::max(0.35f, left / 2.5f) : 1.0f;
    const float fullStep = topSpeed_ * static_cast<float>(dt);
    if (fullStep > 0)
        strength = std::min(strength, std::max(kGentlest, std::min(left, way.magnitude()) / fullStep));
    lastStrength_ = strength;
    hand_.Steer(way, strength);
}

}  // namespace bot
