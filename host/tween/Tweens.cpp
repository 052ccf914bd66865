/*
 * Forwards the static tween controls to the current world's tween system. Kill, pause, play and
 * count calls take the system only if one exists and otherwise return 0, so asking about tweens
 * never creates the machinery for them. Attach and SetCapacity are the exceptions: they can bring
 * a system into being.
 */
#include "host/tween/Tweens.h"

#include "host/tween/TweenSystem.h"

namespace host {

namespace {
TweenSystem* System() {
    return TweenSystem::CurrentOrNull();
}
}  // namespace

TweenSystem& Tweens::Attach(World& world) {
    return world.Extension<TweenSystem>();
}

int Tweens::KillAll() {
    TweenSystem* s = System();
    return s ? s->KillAll() : 0;
}

int Tweens::Kill(int id) {
    TweenSystem* s = System();
    return s ? s->KillById(id) : 0;
}

int Tweens::Kill(std::string_view id) {
    TweenSystem* s = System();
    return s ? s->KillById(id) : 0;
}

int Tweens::KillTweensOf(TweenTarget obj) {
    TweenSystem* s = System();
    return s ? s->KillTweensOf(obj.ref.handle()) : 0;
}

int Tweens::Pause(int id) {
    TweenSystem* s = System();
    return s ? s->SetPausedById(id, true) : 0;
}

int Tweens::Pause(std::string_view id) {
    TweenSystem* s = System();
    return s ? s->SetPausedById(id, true) : 0;
}

int Tweens::Play(int id) {
    TweenSystem* s = System();
    return s ? s->SetPausedById(id, false) : 0;
}

int Tweens::Play(std::string_view id) {
    TweenSystem* s = System();
    return s ? s->SetPausedById(id, false) : 0;
}

int Tweens::ActiveCount() {
    TweenSystem* s = System();
    return s ? s->ActiveCount() : 0;
}

// Uses Current, not System, so that room can be reserved before the first tween exists.
void Tweens::SetCapacity(int tweens, int sequences) {
    TweenSystem::Current().SetCapacity(tweens, sequences);
}

}  // namespace host
