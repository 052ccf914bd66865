// Tween controls of the current world: kill all, kill, pause and play by id, the capacity
// setting and the count of running tweens. The tweens of a world run in its Tweens stage; the
// world gets that stage hook when it first makes a tween (or through Attach).
#pragma once

#include <string_view>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/tween/Tween.h"

namespace host {

class TweenSystem;

class Tweens {
public:
    // The world's tween system, made (and hooked into its frame) if it has none yet.
    static TweenSystem& Attach(World& world);

    // Stops every tween and sequence without completing them; no callbacks run. Returns the count.
    static int KillAll();
    static int Kill(int id);
    static int Kill(std::string_view id);
    static void Kill(Tween t) { t.Kill(); }
    // Every tween that moves, turns or scales this object.
    static int KillTweensOf(TweenTarget obj);
    static int Pause(int id);
    static int Pause(std::string_view id);
    static int Play(int id);
    static int Play(std::string_view id);
    static void Complete(Tween t) { t.Complete(); }
    static bool IsActive(Tween t) { return t.IsActive(); }
    // Running tweens and sequences (children of sequences included).
    static int ActiveCount();
    // Room for this many tweens and sequences, as a hint: the first thousand or so are reserved
    // at once and the rest grows as it is used, so a large figure costs no memory up front; going
    // past it grows too, never fails.
    static void SetCapacity(int tweens, int sequences);
};

}  // namespace host
