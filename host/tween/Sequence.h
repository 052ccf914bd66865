// A timeline of tweens, callbacks and pauses that plays as one tween: it has a handle like any
// other tween (ease aside), with loops, ids, owner, callbacks, pause and kill.
//
//   auto seq = host::Sequence::Create();
//   for (Vec3 p : points) seq.Append(host::Tween::Move(carrier, p, 0.5f));
//   seq.AppendCallback([this] { ... }).SetOwner(this);
//
// Tweens put in a sequence are driven by it alone and end with it; a tween must join a sequence
// before its first update (in the same frame it was made) and may join only one. Sequences do
// not nest.
#pragma once

#include <functional>

#include "host/tween/Tween.h"

namespace host {

class Sequence : public Tween {
public:
    constexpr Sequence() = default;
    constexpr explicit Sequence(Tween t) : Tween(t) {}

    static Sequence Create();

    // At the end of the timeline.
    Sequence Append(Tween t) const;
    // At the same time as the tween appended or inserted last.
    Sequence Join(Tween t) const;
    // At `atSeconds` from the start of the timeline.
    Sequence Insert(float atSeconds, Tween t) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> fn) const;
    Sequence AppendInterval(float seconds) const;
};

}  // namespace host
