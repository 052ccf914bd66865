/*
 * Builds timelines by passing each call to the current TweenSystem, which holds all the state; the
 * returned Sequence is the same handle, for chaining. Without a current system the building calls
 * do nothing.
 */
#include "host/tween/Sequence.h"

#include "host/tween/TweenSystem.h"

namespace host {

namespace {
TweenSystem* System() {
    return TweenSystem::CurrentOrNull();
}
}  // namespace

Sequence Sequence::Create() {
    return TweenSystem::Current().CreateSequence();
}

Sequence Sequence::Append(Tween t) const {
    if (TweenSystem* s = System()) {
        // Get confirms that the sequence is alive before HotOf is read. The duration so far is the
        // start of the new tween: after 0.5 s and 1 s tweens it begins at 1.5 s.
        if (s->Get(*this)) s->AddToSequence(*this, t, s->HotOf(*this).duration, false);
    }
    return *this;
}

Sequence Sequence::Join(Tween t) const {
    if (TweenSystem* s = System()) s->AddToSequence(*this, t, 0, true);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween t) const {
    if (TweenSystem* s = System()) s->AddToSequence(*this, t, atSeconds, false);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    if (TweenSystem* s = System()) {
        if (s->Get(*this)) s->AddCallback(*this, std::move(fn), s->HotOf(*this).duration);
    }
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
    if (TweenSystem* s = System()) s->AddCallback(*this, std::move(fn), atSeconds);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenSystem* s = System()) s->AddInterval(*this, seconds);
    return *this;
}

}  // namespace host
